/*
 * Passes the command line to app::runGame and exits with its result.
 */
#include "app/Game.hpp"

int main(int argc, char** argv) {
    return app::runGame(argc, argv);
}
