#include "sim/Simulator.hpp"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <iostream>

int main(int argc, char** argv) {
    // Standard output carries only the answers to the script; the engine's log goes beside them.
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("vrel-sim", std::make_shared<spdlog::sinks::stderr_sink_mt>()));
    return sim::runSimulator(argc, argv, std::cin, std::cout, std::cerr);
}
