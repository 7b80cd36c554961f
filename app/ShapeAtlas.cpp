#include "app/ShapeAtlas.hpp"

#include "app/Shaders.hpp"
#include "app/SpriteBatch.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace app {

namespace {

constexpr int padding = 1; // a clear texel around each picture, so filtering never reaches a neighbour

// The GL state a render into the atlas changes and gives back.
struct SavedTarget {
    GLint framebuffer = 0;
    GLint viewport[4] = {};
    GLint scissor[4] = {};
    GLboolean scissorTest = GL_FALSE;
    SavedTarget() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    }
    ~SavedTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        if (scissorTest)
            glEnable(GL_SCISSOR_TEST);
        else
            glDisable(GL_SCISSOR_TEST);
    }
};

} // namespace

glm::ivec2 ShapeAtlas::quantise(glm::vec2 pixels) {
    auto side = [](float wanted) {
        const int exact = std::max(1, static_cast<int>(std::ceil(wanted - 0.01f)));
        const int step = std::max(1, (exact + 15) / 16);
        return (exact + step - 1) / step * step;
    };
    return {side(pixels.x), side(pixels.y)};
}

ShapeAtlas::ShapeAtlas(GlslDialect dialect)
    : program_("atlas", dialect, shaders::batchVertex, shaders::shapeFragment) {
    viewProjection_ = program_.uniform("uViewProjection");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(shaders::batchPosition);
    glVertexAttribPointer(shaders::batchPosition, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<const void*>(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(shaders::batchColor);
    glVertexAttribPointer(shaders::batchColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BatchVertex),
                          reinterpret_cast<const void*>(offsetof(BatchVertex, color)));
    glBindVertexArray(0);

    // Multisampling gives the pictures smooth edges; it is paid once per picture, not per frame.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::min(maxSamples, 4);
    if (samples_ > 1) {
        const SavedTarget saved;
        glGenRenderbuffers(1, &msaaColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, largestSide, largestSide);
        glGenFramebuffers(1, &msaaFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            samples_ = 0;
    }
    pages_.reserve(pageCount);
}

ShapeAtlas::~ShapeAtlas() {
    for (Page& page : pages_) {
        glDeleteFramebuffers(1, &page.framebuffer);
        glDeleteTextures(1, &page.texture);
    }
    if (msaaFramebuffer_)
        glDeleteFramebuffers(1, &msaaFramebuffer_);
    if (msaaColor_)
        glDeleteRenderbuffers(1, &msaaColor_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vao_);
}

glm::ivec2 ShapeAtlas::exactSize(glm::vec2 pixels) {
    return {std::max(1, static_cast<int>(std::ceil(pixels.x - 0.01f))),
            std::max(1, static_cast<int>(std::ceil(pixels.y - 0.01f)))};
}

void ShapeAtlas::beginFrame() {
    ++frame_;
    rendersThisFrame_ = 0;
    std::erase_if(wanted_, [this](const Wanted& w) { return w.lastFrame + 1 < frame_; });
}

const ShapeAtlas::Entry* ShapeAtlas::lookup(const Key& key) {
    auto found = entries_.find(key);
    if (found == entries_.end())
        return nullptr;
    pages_[static_cast<std::size_t>(found->second.page)].lastUsed = frame_;
    return &found->second;
}

const ShapeAtlas::Entry* ShapeAtlas::renderEntry(SpriteBatch& batch, const Key& key) {
    if (rendersThisFrame_ >= rendersPerFrame)
        return nullptr;
    ++rendersThisFrame_;
    batch.flush();
    const Entry entry = render(key);
    batch.reapply();
    if (entry.page < 0)
        return nullptr;
    auto inserted = entries_.emplace(key, entry).first;
    pages_[static_cast<std::size_t>(entry.page)].lastUsed = frame_;
    return &inserted->second;
}

bool ShapeAtlas::settled(const Key& key) {
    for (Wanted& w : wanted_)
        if (w.key == key) {
            if (w.lastFrame + 1 == frame_)
                ++w.frames;
            else if (w.lastFrame != frame_)
                w.frames = 1;
            w.lastFrame = frame_;
            return w.frames >= restFrames;
        }
    wanted_.push_back({key, frame_, 1});
    return restFrames <= 1;
}

ShapeAtlas::Lookup ShapeAtlas::find(SpriteBatch& batch, const art::Shape& shape, glm::vec2 pixels,
                                    bool atRest) {
    const glm::ivec2 exact = exactSize(pixels);
    const Key exactKey{&shape, exact.x, exact.y};
    if (atRest) {
        if (const Entry* e = lookup(exactKey))
            return {e->picture, true};
        if (settled(exactKey))
            if (const Entry* e = renderEntry(batch, exactKey))
                return {e->picture, true};
    }
    const glm::ivec2 rounded = quantise(pixels);
    const Key roundedKey{&shape, rounded.x, rounded.y};
    const Entry* e = lookup(roundedKey);
    if (!e)
        e = renderEntry(batch, roundedKey);
    if (!e)
        return {{0, {}, {}}, false};
    return {e->picture, rounded == exact};
}

ShapeAtlas::Place ShapeAtlas::placeFor(glm::ivec2 size) {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (auto corner = pages_[i].packer.insert(size))
            return {static_cast<int>(i), *corner};
    if (pages_.size() < pageCount) {
        Page& page = pages_.emplace_back();
        glGenTextures(1, &page.texture);
        glBindTexture(GL_TEXTURE_2D, page.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pageSide, pageSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &page.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, page.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.texture, 0);
        if (auto corner = page.packer.insert(size))
            return {static_cast<int>(pages_.size() - 1), *corner};
        return {-1, {}};
    }
    auto oldest = pages_.end();
    for (auto it = pages_.begin(); it != pages_.end(); ++it)
        if (it->lastUsed < frame_ && (oldest == pages_.end() || it->lastUsed < oldest->lastUsed))
            oldest = it;
    if (oldest == pages_.end())
        return {-1, {}};
    const int index = static_cast<int>(oldest - pages_.begin());
    std::erase_if(entries_, [index](const auto& entry) { return entry.second.page == index; });
    oldest->packer.clear();
    if (auto corner = oldest->packer.insert(size))
        return {index, *corner};
    return {-1, {}};
}

ShapeAtlas::Entry ShapeAtlas::render(const Key& key) {
    const glm::ivec2 size{key.width, key.height};
    const glm::ivec2 padded = size + 2 * padding;
    const SavedTarget saved;
    const Place place = placeFor(padded);
    if (place.page < 0) {
        spdlog::warn("Every picture page is in use this frame; drawing a {}x{} shape as triangles", size.x,
                     size.y);
        return {-1, {}};
    }
    const Page& page = pages_[static_cast<std::size_t>(place.page)];
    const glm::ivec2 inner = place.corner + padding;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, page.framebuffer);
    glScissor(place.corner.x, place.corner.y, padded.x, padded.y);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    if (samples_ > 1) {
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
        glViewport(0, 0, size.x, size.y);
        glScissor(0, 0, size.x, size.y);
        glClear(GL_COLOR_BUFFER_BIT);
        drawShape(*key.shape);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFramebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, page.framebuffer);
        glBlitFramebuffer(0, 0, size.x, size.y, inner.x, inner.y, inner.x + size.x, inner.y + size.y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        glViewport(inner.x, inner.y, size.x, size.y);
        glScissor(inner.x, inner.y, size.x, size.y);
        drawShape(*key.shape);
    }
    ++rendered_;
    const float side = static_cast<float>(pageSide);
    // The shape's visible corners, grown by a texel for the smoothed edge.
    glm::vec2 lo(1), hi(0);
    for (std::size_t i = 0; i < key.shape->positions.size(); ++i)
        if (key.shape->colors[i].a > 0.0f) {
            lo = glm::min(lo, key.shape->positions[i] + 0.5f);
            hi = glm::max(hi, key.shape->positions[i] + 0.5f);
        }
    const glm::vec2 texel = 1.0f / glm::vec2(size);
    lo = glm::clamp(glm::floor((lo - texel) * glm::vec2(size)) * texel, glm::vec2(0), glm::vec2(1));
    hi = glm::clamp(glm::ceil((hi + texel) * glm::vec2(size)) * texel, glm::vec2(0), glm::vec2(1));
    if (hi.x <= lo.x || hi.y <= lo.y)
        lo = hi = glm::vec2(0);
    return {place.page, {page.texture, glm::vec2(inner) / side, glm::vec2(inner + size) / side, lo, hi}};
}

void ShapeAtlas::drawShape(const art::Shape& shape) {
    scratch_.clear();
    scratch_.reserve(shape.positions.size());
    for (std::size_t i = 0; i < shape.positions.size(); ++i)
        scratch_.push_back({glm::vec3(shape.positions[i], 0), packColor(shape.colors[i]), {0, 0}});
    glUseProgram(program_.id());
    const glm::mat4 unitSquare = glm::ortho(-0.5f, 0.5f, -0.5f, 0.5f, -1.0f, 1.0f);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(unitSquare));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(BatchVertex)),
                 scratch_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(shape.indices.size() * sizeof(std::uint32_t)), shape.indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(shape.indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

} // namespace app
