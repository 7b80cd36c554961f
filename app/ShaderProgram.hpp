#pragma once

#include "app/ProgramStore.hpp"

#include <epoxy/gl.h>

#include <string_view>

namespace app {

// Which GLSL the context speaks. The shader bodies are written in the subset that both accept, so
// only the first lines differ.
enum class GlslDialect { Desktop330, Es300 };

// A linked vertex + fragment program. Owns the GL object; move-only.
class ShaderProgram {
public:
    ShaderProgram() = default;
    // Throws std::runtime_error naming the program and carrying the compiler's log. A binary that
    // `store` keeps for exactly these sources is loaded in place of compiling them.
    ShaderProgram(std::string_view name, GlslDialect dialect, std::string_view vertexBody,
                  std::string_view fragmentBody, ProgramStore& store);
    ~ShaderProgram();
    ShaderProgram(ShaderProgram&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

} // namespace app
