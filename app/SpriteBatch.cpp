#include "app/SpriteBatch.hpp"

#include "app/Shaders.hpp"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace app {

std::uint32_t packColor(const glm::vec4& color) {
    auto channel = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    const float a = std::clamp(color.a, 0.0f, 1.0f);
    return channel(color.r * a) | channel(color.g * a) << 8 | channel(color.b * a) << 16 | channel(a) << 24;
}

void makeBatchVertexArray(GLuint& vao, GLuint& vertexBuffer, GLuint& indexBuffer) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glEnableVertexAttribArray(shaders::batchPosition);
    glVertexAttribPointer(shaders::batchPosition, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<const void*>(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(shaders::batchColor);
    glVertexAttribPointer(shaders::batchColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex),
                          reinterpret_cast<const void*>(offsetof(BatchVertex, color)));
    glEnableVertexAttribArray(shaders::batchUv);
    glVertexAttribPointer(shaders::batchUv, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<const void*>(offsetof(BatchVertex, uv)));
    glBindVertexArray(0);
}

SpriteBatch::SpriteBatch(GlslDialect dialect, ProgramStore& programs)
    : shapeProgram_("shape", dialect, shaders::batchVertex, shaders::vertexColorFragment, programs),
      textureProgram_("texture", dialect, shaders::batchVertex, shaders::textureFragment, programs) {
    shapeViewProjection_ = shapeProgram_.uniform("uViewProjection");
    textureViewProjection_ = textureProgram_.uniform("uViewProjection");
    glUseProgram(textureProgram_.id());
    glUniform1i(textureProgram_.uniform("uTexture"), 0);
    makeBatchVertexArray(vao_, vertexBuffer_, indexBuffer_);
    // Nearest sampling is markedly cheaper on a software rasteriser and exact when a picture is
    // drawn at its own size; anything scaled or turned is filtered.
    glGenSamplers(1, &smoothSampler_);
    glGenSamplers(1, &sharpSampler_);
    for (GLuint sampler : {smoothSampler_, sharpSampler_}) {
        const GLint filter = sampler == smoothSampler_ ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    vertices_.reserve(16384);
    indices_.reserve(32768);
}

SpriteBatch::~SpriteBatch() {
    glBindSampler(0, 0);
    glDeleteSamplers(1, &smoothSampler_);
    glDeleteSamplers(1, &sharpSampler_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vao_);
}

void SpriteBatch::beginFrame() {
    vertices_.clear();
    indices_.clear();
    drawnIndices_ = 0;
    uploadedVertices_ = 0;
}

void SpriteBatch::begin(const glm::mat4& viewProjection) {
    viewProjection_ = viewProjection;
    state_ = {};
    glUseProgram(shapeProgram_.id());
    glUniformMatrix4fv(shapeViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glUseProgram(textureProgram_.id());
    glUniformMatrix4fv(textureViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    applyState();
}

void SpriteBatch::setState(const BatchState& wanted) {
    BatchState state = wanted;
    if (!state.texture)
        state.smooth = true; // filtering means nothing without a texture; it must not split batches
    if (state == state_)
        return;
    flush();
    state_ = state;
    applyState();
}

void SpriteBatch::reapply() {
    glBindVertexArray(0);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    applyState();
}

void SpriteBatch::applyState() {
    glUseProgram(state_.texture ? textureProgram_.id() : shapeProgram_.id());
    if (state_.texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, state_.texture);
        glBindSampler(0, state_.smooth ? smoothSampler_ : sharpSampler_);
    }
    if (state_.blend == BlendMode::Additive)
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (state_.depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    const bool stamp = state_.mask == MaskTest::Stamp;
    glColorMask(!stamp, !stamp, !stamp, !stamp);
    if (state_.mask == MaskTest::None) {
        glDisable(GL_STENCIL_TEST);
    } else if (stamp) {
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
    } else {
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilFunc(state_.mask == MaskTest::Inside ? GL_EQUAL : GL_NOTEQUAL, 1, 0xFF);
    }
}

SpriteBatch::Span SpriteBatch::allocate(std::size_t vertexCount, std::size_t indexCount) {
    const std::size_t firstVertex = vertices_.size();
    const std::size_t firstIndex = indices_.size();
    vertices_.resize(firstVertex + vertexCount);
    indices_.resize(firstIndex + indexCount);
    return {vertices_.data() + firstVertex, indices_.data() + firstIndex,
            static_cast<std::uint32_t>(firstVertex)};
}

void SpriteBatch::quad(const glm::vec3 corners[4], std::uint32_t color, glm::vec2 uvMin, glm::vec2 uvMax) {
    Span span = allocate(4, 6);
    span.vertices[0] = {corners[0], color, {uvMin.x, uvMin.y}};
    span.vertices[1] = {corners[1], color, {uvMax.x, uvMin.y}};
    span.vertices[2] = {corners[2], color, {uvMax.x, uvMax.y}};
    span.vertices[3] = {corners[3], color, {uvMin.x, uvMax.y}};
    const std::uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        span.indices[i] = span.base + order[i];
}

void SpriteBatch::upload() {
    const std::size_t vertexBytes = sizeof(BatchVertex), indexBytes = sizeof(std::uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    if (vertices_.size() > vertexCapacity_ || indices_.size() > indexCapacity_) {
        // Storage for the whole frame, made again only when a frame outgrows it. Fresh storage
        // every frame would let the driver hold on to the old one a while, which costs memory
        // and buys no time on a software rasteriser.
        vertexCapacity_ = std::max(vertices_.capacity(), vertices_.size());
        indexCapacity_ = std::max(indices_.capacity(), indices_.size());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * vertexBytes), nullptr,
                     GL_DYNAMIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_ * indexBytes), nullptr,
                     GL_DYNAMIC_DRAW);
        ++storageCalls_;
        // The draws made before keep the old storage; this one's indices count from the frame's
        // first vertex, so every vertex goes into the new.
        uploadedVertices_ = 0;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(uploadedVertices_ * vertexBytes),
                    static_cast<GLsizeiptr>((vertices_.size() - uploadedVertices_) * vertexBytes),
                    vertices_.data() + uploadedVertices_);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(drawnIndices_ * indexBytes),
                    static_cast<GLsizeiptr>((indices_.size() - drawnIndices_) * indexBytes),
                    indices_.data() + drawnIndices_);
    uploadedVertices_ = vertices_.size();
}

void SpriteBatch::flush() {
    if (indices_.size() == drawnIndices_)
        return;
    // Bound again here, not only when the state changed: a glyph put on an atlas page while this
    // batch was filling has bound that page in between.
    if (state_.texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, state_.texture);
    }
    glBindVertexArray(vao_);
    upload();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size() - drawnIndices_), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(drawnIndices_ * sizeof(std::uint32_t)));
    ++drawCalls_;
    drawnIndices_ = indices_.size();
}

void SpriteBatch::end() {
    flush();
    glBindVertexArray(0);
    glBindSampler(0, 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

} // namespace app
