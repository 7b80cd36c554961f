/*
 * Turns two shader bodies into a linked GL program, prefixing each with the dialect's header. The
 * store is asked first, under a key made from the full sources; only a miss compiles, links and
 * saves the result. A failure at any stage frees the GL objects made so far and throws with the
 * driver's log.
 */
#include "app/ShaderProgram.hpp"

#include <stdexcept>
#include <string>
#include <utility>

namespace app {

namespace {

std::string_view header(GlslDialect dialect) {
    // highp everywhere: world positions along a long track lose too much in mediump.
    return dialect == GlslDialect::Desktop330 ? "#version 330 core\nprecision highp float;\n"
                                              : "#version 300 es\nprecision highp float;\n";
}

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero and may be 0; at least one character is
    // kept.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

GLuint compile(std::string_view name, GLenum stage, const std::string& source) {
    const char* text = source.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log has to be read before the shader is deleted.
        std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("the " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader of '" + std::string(name) + "' did not compile: " + log);
    }
    return shader;
}

} // namespace

ShaderProgram::ShaderProgram(std::string_view name, GlslDialect dialect, std::string_view vertexBody,
                             std::string_view fragmentBody, ProgramStore& store) {
    const std::string vertexSource = std::string(header(dialect)) + std::string(vertexBody);
    const std::string fragmentSource = std::string(header(dialect)) + std::string(fragmentBody);
    // The key covers the headers too, so the two dialects have different sources to key on.
    const std::string key = store.keyFor(vertexSource, fragmentSource);
    id_ = store.load(name, key);
    if (id_)
        return;
    GLuint vertex = compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // No destructor runs when a constructor throws, so the vertex shader is released by hand.
        glDeleteShader(vertex);
        throw;
    }
    id_ = glCreateProgram();
    // The hint takes effect at the next link, so it must be set before it.
    if (store.keeps())
        glProgramParameteri(id_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(id_, vertex);
    glAttachShader(id_, fragment);
    glLinkProgram(id_);
    // Still attached, the shaders are only flagged here; GL frees them along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = infoLog(id_, true);
        glDeleteProgram(id_);
        id_ = 0;
        throw std::runtime_error("the program '" + std::string(name) + "' did not link: " + log);
    }
    store.save(name, key, id_);
}

ShaderProgram::~ShaderProgram() {
    if (id_)
        glDeleteProgram(id_);
}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    // The old program passes to `other`, whose destructor deletes it; self-move changes nothing.
    std::swap(id_, other.id_);
    return *this;
}

} // namespace app
