/*
 * Trades linked GL programs for the driver's binaries on disk, one file per program name. The
 * constructor settles once whether anything is kept, and an empty folder_ is the off switch that
 * load and save both test. A caller builds a key with keyFor and tries load; on 0 it compiles from
 * source and gives the result to save, which writes the file that load reads on the next run.
 */
#include "app/ProgramStore.hpp"

#include "app/ProgramBinaryFile.hpp"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <utility>

namespace app {

namespace fs = std::filesystem;

namespace {

// epoxy_gl_version() is ten times the major version plus the minor: 41 is desktop GL 4.1, 30 is GL
// ES 3.0.
bool contextHandsOutBinaries() {
    const bool hasCall = epoxy_is_desktop_gl()
                             ? epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary")
                             : epoxy_gl_version() >= 30;
    if (!hasCall)
        return false;
    // A driver can have the call and still offer no format, in which case no binary can be had
    // from it.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

std::string glString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

} // namespace

ProgramStore::ProgramStore(fs::path folder) {
    if (folder.empty() || !contextHandsOutBinaries())
        return;
    folder_ = std::move(folder);
    // The version string is part of the key, so a driver update that changes it makes older files
    // stop matching.
    driver_ = glString(GL_VENDOR) + "\n" + glString(GL_RENDERER) + "\n" + glString(GL_VERSION) + "\n";
}

fs::path ProgramStore::defaultFolder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
        return fs::path(cache) / "vrel" / "programs";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".cache" / "vrel" / "programs";
    return {};
}

std::string ProgramStore::keyFor(std::string_view vertexSource, std::string_view fragmentSource) const {
    std::string key = driver_;
    key.append(vertexSource);
    // The separator marks where one source ends: without it "ab" + "c" and "a" + "bc" would share
    // a key.
    key.append("\n//\n");
    key.append(fragmentSource);
    return key;
}

fs::path ProgramStore::fileFor(std::string_view name) const {
    return folder_ / (std::string(name) + ".bin");
}

GLuint ProgramStore::load(std::string_view name, std::string_view key) {
    if (!keeps())
        return 0;
    std::string problem;
    const std::optional<ProgramBinary> binary = readProgramBinary(fileFor(name), key, problem);
    if (!binary) {
        if (!problem.empty())
            spdlog::info("Program '{}' compiles from source: {}", name, problem);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glProgramBinary(program, binary->format, binary->bytes.data(),
                    static_cast<GLsizei>(binary->bytes.size()));
    // A refused binary shows up as a failed link, not as a return value.
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) {
        ++loaded_;
        return program;
    }
    // A driver may refuse its own binary from an older build; the source is always there.
    spdlog::info("Program '{}' compiles from source: the driver refused {}", name, fileFor(name).string());
    glDeleteProgram(program);
    return 0;
}

void ProgramStore::save(std::string_view name, std::string_view key, GLuint program) {
    // Counted before the early returns, so compiled() is right even when nothing is kept.
    ++compiled_;
    if (!keeps())
        return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0)
        return;
    ProgramBinary binary;
    binary.bytes.resize(static_cast<std::size_t>(length));
    GLenum format = 0;
    glGetProgramBinary(program, length, nullptr, &format, binary.bytes.data());
    binary.format = format;
    std::string problem;
    if (!writeProgramBinary(fileFor(name), key, binary, problem))
        spdlog::info("Program '{}' is not kept for the next run: {}", name, problem);
}

} // namespace app
