#pragma once

#include <epoxy/gl.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// Keeps linked programs as the driver's own binaries in a folder between runs. A program loaded
// from its binary never goes through the driver's shader compiler, which on its first use builds
// several megabytes of its own that it holds until the process ends. The first run on a machine,
// and the first after a shader or the driver changes, compiles from source and leaves the binary
// for the next run.
class ProgramStore {
public:
    // No folder, or a context that cannot hand out binaries: every program compiles from source.
    // Needs the context current.
    explicit ProgramStore(std::filesystem::path folder);

    // Where the game keeps them: the user's cache folder; none without a home.
    static std::filesystem::path defaultFolder();

    bool keeps() const { return !folder_.empty(); }
    // What a program's binary is kept under: the driver, and the program's sources in full.
    std::string keyFor(std::string_view vertexSource, std::string_view fragmentSource) const;
    // The program linked from the kept binary; 0 when none is kept for `key` or the driver refuses it.
    GLuint load(std::string_view name, std::string_view key);
    // Given each program compiled from source: keeps its binary for the next run (failing costs
    // only that).
    void save(std::string_view name, std::string_view key, GLuint program);

    // Since the start, for the benchmark: its peak memory depends on them.
    int loaded() const { return loaded_; }
    int compiled() const { return compiled_; }

private:
    std::filesystem::path fileFor(std::string_view name) const;

    std::filesystem::path folder_;
    std::string driver_;
    int loaded_ = 0;
    int compiled_ = 0;
};

} // namespace app
