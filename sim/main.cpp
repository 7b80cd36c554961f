#include "sim/LevelsOverlay.hpp"
#include "sim/Simulator.hpp"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    // Standard output carries only the answers to the script; the engine's log goes beside them.
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("vrel-sim", std::make_shared<spdlog::sinks::stderr_sink_mt>()));
    // An interrupted run leaves no temp content folder behind, nor does one that throws: the catch
    // below unwinds the stack, where an uncaught exception would end the program without doing so.
    sim::LevelsOverlay::removeOnSignals();
    constexpr int exitCannotRun = 1;
    try {
        return sim::runSimulator(argc, argv, std::cin, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "vrel-sim: stopped: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "vrel-sim: stopped by an unknown exception\n";
    }
    return exitCannotRun;
}
