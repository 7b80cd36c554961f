#include "sim/LevelCheck.hpp"

#include "board/LevelFile.hpp"

#include <ostream>

namespace sim {

int checkLevels(const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
    const std::vector<LevelProblem> problems = checkLevelFolder(dir);
    for (const LevelProblem& problem : problems)
        out << problem.describe() << '\n';
    if (!problems.empty()) {
        err << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in " << dir.string()
            << '\n';
        return 1;
    }
    err << "no problems in " << dir.string() << '\n';
    return 0;
}

} // namespace sim
