/*
 * Runs the two content checks and turns their problem lists into printed lines and an exit code.
 * In both, the problems go to one stream and the summary to the other, and only an empty list
 * returns 0.
 */
#include "sim/LevelCheck.hpp"

#include "board/LevelFile.hpp"
#include "content/ContentCheck.hpp"
#include "content/LevelFiles.hpp"
#include "engine/Resources.hpp"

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

int checkContent(const std::filesystem::path& root, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> problems = content::checkContent(root);
    for (const std::string& problem : problems)
        out << problem << '\n';
    if (!problems.empty()) {
        err << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in " << root.string()
            << '\n';
        return 1;
    }
    // Reached only when the check found nothing, so the count describes a folder that has passed.
    // One level prints as "1 level"; 0 or 2 take the plural.
    const std::size_t levels = content::levelFileIds(engine::Resources(root)).size();
    err << "ok: " << root.string() << " holds " << levels << (levels == 1 ? " level" : " levels")
        << " with their tracks, and its data loads without a problem\n";
    return 0;
}

} // namespace sim
