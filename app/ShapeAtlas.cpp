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
    : program_("atlas", dialect, shaders::batchVertex, shaders::vertexColorFragment) {
    viewProjection_ = program_.uniform("uViewProjection");
    makeBatchVertexArray(vao_, vertexBuffer_, indexBuffer_);

    // Multisampling gives the pictures smooth edges; it is paid once per picture, not per frame.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::min(maxSamples, 4);
    pages_.reserve(pageCount);
}

ShapeAtlas::~ShapeAtlas() {
    for (Page& page : pages_) {
        glDeleteFramebuffers(1, &page.framebuffer);
        glDeleteTextures(1, &page.texture);
    }
    releaseMultisampling();
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vao_);
}

bool ShapeAtlas::holdMultisampling() {
    if (samples_ <= 1)
        return false;
    if (msaaFramebuffer_)
        return true;
    const SavedTarget saved;
    glGenRenderbuffers(1, &msaaColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, largestSide, largestSide);
    glGenFramebuffers(1, &msaaFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    const bool multisampled = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glGenRenderbuffers(1, &resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, largestSide, largestSide);
    glGenFramebuffers(1, &resolveFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    if (multisampled && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        return true;
    releaseMultisampling();
    samples_ = 0;
    return false;
}

void ShapeAtlas::releaseMultisampling() {
    for (GLuint* framebuffer : {&msaaFramebuffer_, &resolveFramebuffer_})
        if (*framebuffer)
            glDeleteFramebuffers(1, framebuffer);
    for (GLuint* renderbuffer : {&msaaColor_, &resolveColor_})
        if (*renderbuffer)
            glDeleteRenderbuffers(1, renderbuffer);
    msaaFramebuffer_ = msaaColor_ = resolveFramebuffer_ = resolveColor_ = 0;
}

glm::ivec2 ShapeAtlas::exactSize(glm::vec2 pixels) {
    return {std::max(1, static_cast<int>(std::ceil(pixels.x - 0.01f))),
            std::max(1, static_cast<int>(std::ceil(pixels.y - 0.01f)))};
}

void ShapeAtlas::beginFrame() {
    ++frame_;
    rendersThisFrame_ = 0;
    // The multisampled buffers hold megabytes that only new pictures use; most of play makes none.
    if (msaaFramebuffer_ && frame_ - lastRender_ > multisamplingKeptFrames)
        releaseMultisampling();
    std::erase_if(wanted_, [this](const Wanted& w) { return w.lastFrame + 1 < frame_; });
    measurePending();
}

const ShapeAtlas::Entry* ShapeAtlas::lookup(const Key& key) {
    auto found = entries_.find(key);
    if (found == entries_.end())
        return nullptr;
    pages_[static_cast<std::size_t>(found->second.page)].lastUsed = frame_;
    return &found->second;
}

const ShapeAtlas::Entry* ShapeAtlas::renderEntry(SpriteBatch& batch, const Key& key, bool measure) {
    if (rendersThisFrame_ >= rendersPerFrame)
        return nullptr;
    ++rendersThisFrame_;
    batch.flush();
    const Entry entry = render(key, measure);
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
    // A shape seen for the first time has no size history to be on the move from: most first
    // appear where they stay (a board being laid out), and one rendering then serves.
    const bool firstOfItsShape = std::none_of(
        entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first.shape == key.shape; });
    return firstOfItsShape || restFrames <= 1;
}

ShapeAtlas::Lookup ShapeAtlas::find(SpriteBatch& batch, const art::Shape& shape, glm::vec2 pixels,
                                    bool atRest) {
    const glm::ivec2 exact = exactSize(pixels);
    const Key exactKey{&shape, exact.x, exact.y};
    if (atRest) {
        if (const Entry* e = lookup(exactKey))
            return {e->picture, true};
        if (settled(exactKey))
            if (const Entry* e = renderEntry(batch, exactKey, true))
                return {e->picture, true};
    }
    const glm::ivec2 rounded = quantise(pixels);
    const Key roundedKey{&shape, rounded.x, rounded.y};
    const Entry* e = lookup(roundedKey);
    // On the move (a block shrinking away, a glow swelling), a picture of the same shape at a
    // nearby size, scaled, looks the same and saves rendering a new one for every size it passes.
    if (!e)
        e = nearPicture(shape, exact);
    if (!e)
        e = renderEntry(batch, roundedKey, false);
    if (!e)
        return {{0, {}, {}, {}}, false};
    return {e->picture, glm::ivec2(e->picture.size) == exact};
}

const ShapeAtlas::Entry* ShapeAtlas::nearPicture(const art::Shape& shape, glm::ivec2 wanted) {
    // Closest in size, preferring one at least as large (scaling down loses nothing).
    const Entry* best = nullptr;
    float bestScore = 0;
    for (const auto& [key, entry] : entries_) {
        if (key.shape != &shape)
            continue;
        const float ratio = std::min(static_cast<float>(key.width) / static_cast<float>(wanted.x),
                                     static_cast<float>(key.height) / static_cast<float>(wanted.y));
        const float most = std::max(static_cast<float>(key.width) / static_cast<float>(wanted.x),
                                    static_cast<float>(key.height) / static_cast<float>(wanted.y));
        if (ratio < 1 / maximumUpscale || most > maximumDownscale)
            continue;
        const float score = ratio >= 1 ? most : 2 * maximumDownscale + 1 / ratio;
        if (!best || score < bestScore) {
            best = &entry;
            bestScore = score;
        }
    }
    if (best)
        pages_[static_cast<std::size_t>(best->page)].lastUsed = frame_;
    return best;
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

ShapeAtlas::Entry ShapeAtlas::render(const Key& key, bool measure) {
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
    lastRender_ = frame_;
    if (holdMultisampling()) {
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
        glViewport(0, 0, size.x, size.y);
        glScissor(0, 0, size.x, size.y);
        glClear(GL_COLOR_BUFFER_BIT);
        drawShape(*key.shape);
        glDisable(GL_SCISSOR_TEST);
        // OpenGL ES resolves samples only onto the same rectangle, so through a buffer of the
        // picture's own size, and from there onto its place in the page.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFramebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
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
    Picture picture{page.texture, glm::vec2(inner) / side, glm::vec2(inner + size) / side, size, {}};
    // Until measured, the whole square counts as shown and nothing as hiding what is under it.
    picture.coverage.usedMin = {0, 0};
    picture.coverage.usedMax = {1, 1};
    if (measure)
        toMeasure_.push_back(key);
    return {place.page, picture};
}

void ShapeAtlas::measurePending() {
    // Reading back waits for the rasteriser; at the start of a frame it has finished the last one
    // (the swap saw to it), so the read costs no stall. Pictures made for a passing size are
    // never read: they soon give way to others.
    int measured = 0;
    while (!toMeasure_.empty() && measured < measuresPerFrame) {
        const Key key = toMeasure_.back();
        toMeasure_.pop_back();
        auto found = entries_.find(key);
        if (found == entries_.end())
            continue;
        Picture& picture = found->second.picture;
        const glm::ivec2 size{key.width, key.height};
        const glm::ivec2 corner{static_cast<int>(std::lround(picture.uvMin.x * pageSide)),
                                static_cast<int>(std::lround(picture.uvMin.y * pageSide))};
        readback_.resize(static_cast<std::size_t>(size.x * size.y * 4));
        GLint previous = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_READ_FRAMEBUFFER,
                          pages_[static_cast<std::size_t>(found->second.page)].framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(corner.x, corner.y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, readback_.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
        picture.coverage = measureCoverage(readback_, size);
        ++measured;
    }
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
