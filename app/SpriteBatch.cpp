/*
 * Gathers a frame's sprite triangles in CPU arrays and draws them grouped by state. allocate()
 * opens a picture under the current state; the next allocate(), a change of state or a flush
 * closes it and hands its pixel box and state key to the grouping. flush() then has the pending
 * indices reordered, uploads what is new and issues the draws. Call beginFrame() once before a
 * frame's passes, begin() before a pass's states and pictures, and end() after them; passes share
 * the same arrays and buffers, each adding after the last.
 */
#include "app/SpriteBatch.hpp"

#include "app/Shaders.hpp"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace app {

// Colour is multiplied by alpha here because the blend functions take the source with factor one.
// Red goes in the lowest byte, which on a little-endian machine gives the R, G, B, A byte order
// the vertex attribute reads. For (1, 0.5, 0, 0.5) the channels come to 128, 64, 0 and 128, packed
// as 0x80004080.
std::uint32_t packColor(const glm::vec4& color) {
    auto channel = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    const float a = std::clamp(color.a, 0.0f, 1.0f);
    return channel(color.r * a) | channel(color.g * a) << 8 | channel(color.b * a) << 16 | channel(a) << 24;
}

// The vertex buffer must be bound before the attribute pointers are set, since each pointer
// captures the buffer bound at that moment. The index buffer's binding is part of the vertex array
// itself, so binding the array later brings it back.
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
    // GL_TRUE maps the bytes 0..255 to 0..1 in the shader.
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
    // glUniform acts on the program in use. The value 0 names texture unit 0, where applyState()
    // binds its textures, and the program remembers it.
    glUseProgram(textureProgram_.id());
    glUniform1i(textureProgram_.uniform("uTexture"), 0);
    makeBatchVertexArray(vao_, vertexBuffer_, indexBuffer_);
    // Nearest sampling is markedly cheaper on a software rasteriser and exact when a picture is
    // drawn at its own size; anything scaled or turned is filtered.
    glGenSamplers(1, &smoothSampler_);
    glGenSamplers(1, &sharpSampler_);
    // A sampler object overrides the texture's own filtering, so one atlas page can be drawn both
    // sharp and smooth.
    for (GLuint sampler : {smoothSampler_, sharpSampler_}) {
        const GLint filter = sampler == smoothSampler_ ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    vertices_.reserve(16384);
    indices_.reserve(32768);
    ordered_.reserve(32768);
    states_.reserve(32);
    corners_.reserve(1024);
}

SpriteBatch::~SpriteBatch() {
    glBindSampler(0, 0);
    glDeleteSamplers(1, &smoothSampler_);
    glDeleteSamplers(1, &sharpSampler_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vao_);
}

// The vectors keep their capacity and the GPU storage stays; only the positions start again from
// zero. An open picture is dropped, as its offsets would point into emptied arrays.
void SpriteBatch::beginFrame() {
    vertices_.clear();
    indices_.clear();
    drawnIndices_ = 0;
    uploadedVertices_ = 0;
    pictureOpen_ = false;
}

// Pictures of an earlier pass must have been flushed by now: they are boxed and drawn with
// whatever matrix is current at that time. Depth writes go off because blended sprites should not
// hide what is drawn after them. The vertices stay, as a frame may hold several passes.
void SpriteBatch::begin(const glm::mat4& viewProjection, glm::vec2 viewport) {
    viewProjection_ = viewProjection;
    viewport_ = viewport;
    state_ = {};
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    applied_.known = false;
}

void SpriteBatch::setState(const BatchState& wanted) {
    BatchState state = wanted;
    if (!state.texture)
        state.smooth = true; // filtering means nothing without a texture; it must not split batches
    if (state == state_)
        return;
    // closePicture() files the open picture under state_, so it must run before the new state
    // replaces the old.
    closePicture();
    state_ = state;
}

// For use within a pass after other code has changed GL state. Nothing of the batch's program,
// blend, depth test or mask is set here; the next applyState() does that.
void SpriteBatch::reapply() {
    glBindVertexArray(0);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    applied_.known = false;
}

void SpriteBatch::applyState(const BatchState& state) {
    const bool known = applied_.known;
    const GLuint program = state.texture ? textureProgram_.id() : shapeProgram_.id();
    if (!known || applied_.program != program)
        glUseProgram(program);
    // Uniforms belong to their program, so the last matrix given is kept for each of the two apart
    // from applied_. The program must already be in use when the matrix is sent.
    glm::mat4& given = state.texture ? textureMatrix_ : shapeMatrix_;
    if (given != viewProjection_) {
        given = viewProjection_;
        glUniformMatrix4fv(state.texture ? textureViewProjection_ : shapeViewProjection_, 1, GL_FALSE,
                           glm::value_ptr(given));
    }
    if (state.texture) {
        if (!known || applied_.texture != state.texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, state.texture);
        }
        const GLuint sampler = state.smooth ? smoothSampler_ : sharpSampler_;
        if (!known || applied_.sampler != sampler)
            glBindSampler(0, sampler);
        applied_.texture = state.texture;
        applied_.sampler = sampler;
    }
    if (!known || applied_.blend != state.blend) {
        // Additive blending leaves the target's alpha as it was; the normal one expects colour
        // already multiplied by alpha, as packColor() gives it.
        if (state.blend == BlendMode::Additive)
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (!known || applied_.depthTest != state.depthTest) {
        if (state.depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
    }
    if (!known || applied_.mask != state.mask) {
        // A stamp writes 1 into the stencil and no colour. Later pictures are drawn where the
        // stencil is 1 or where it is not, with stencil writes masked off so that they leave the
        // stamp intact.
        const bool stamp = state.mask == MaskTest::Stamp;
        glColorMask(!stamp, !stamp, !stamp, !stamp);
        if (state.mask == MaskTest::None) {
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
            glStencilFunc(state.mask == MaskTest::Inside ? GL_EQUAL : GL_NOTEQUAL, 1, 0xFF);
        }
    }
    applied_.known = true;
    applied_.program = program;
    applied_.blend = state.blend;
    applied_.depthTest = state.depthTest;
    applied_.mask = state.mask;
}

// The returned pointers hold only until the next allocate(), which may move the vectors. Indices
// must have base added, as they count from the frame's first vertex: after 8 vertices, a quad's 0
// 1 2 0 2 3 becomes 8 9 10 8 10 11.
SpriteBatch::Span SpriteBatch::allocate(std::size_t vertexCount, std::size_t indexCount) {
    closePicture();
    const std::size_t firstVertex = vertices_.size();
    const std::size_t firstIndex = indices_.size();
    vertices_.resize(firstVertex + vertexCount);
    indices_.resize(firstIndex + indexCount);
    pictureOpen_ = true;
    pictureVertex_ = firstVertex;
    pictureIndex_ = firstIndex;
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

// A key is a position in states_, so it holds only until flush() empties the list. The search is
// linear, which suits a short list.
std::uint32_t SpriteBatch::keyOf(const BatchState& state) {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i] == state)
            return static_cast<std::uint32_t>(i);
    states_.push_back(state);
    return static_cast<std::uint32_t>(states_.size() - 1);
}

void SpriteBatch::closePicture() {
    if (!pictureOpen_)
        return;
    pictureOpen_ = false;
    // The open picture is the tail of both arrays, which is why it has to be closed before
    // anything more is appended.
    const std::size_t indexCount = indices_.size() - pictureIndex_;
    if (indexCount == 0)
        return;
    const std::span<const BatchVertex> vertices(vertices_.data() + pictureVertex_,
                                                vertices_.size() - pictureVertex_);
    // Nothing blended in adds nothing; a stamp writes the stencil whatever its colour.
    const bool clear =
        std::all_of(vertices.begin(), vertices.end(), [](const BatchVertex& v) { return v.color == 0; });
    if (clear && state_.mask != MaskTest::Stamp)
        return;
    corners_.clear();
    for (const BatchVertex& v : vertices)
        corners_.push_back(v.position);
    const std::optional<PixelBox> box = pixelBox(corners_, viewProjection_, viewport_);
    // A picture without a box is never given to the grouping, so it is not drawn, though its
    // vertices and indices stay in the arrays.
    if (!box)
        return;
    grouping_.add(keyOf(state_), *box, static_cast<std::uint32_t>(pictureIndex_),
                  static_cast<std::uint32_t>(indexCount));
}

// vao_ must be bound by the caller: the index buffer is reached through it.
void SpriteBatch::upload(std::span<const std::uint32_t> ordered) {
    const std::size_t vertexBytes = sizeof(BatchVertex), indexBytes = sizeof(std::uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    if (vertices_.size() > vertexCapacity_ || indices_.size() > indexCapacity_) {
        // Storage for the whole frame, made again only when a frame outgrows it. Fresh storage
        // every frame would let the driver hold on to the old one a while, which costs memory
        // and buys no time on a software rasteriser.
        vertexCapacity_ = std::max(vertices_.capacity(), vertices_.size());
        // Taking the vector's capacity rather than its size leaves room to grow, so a slightly
        // fuller frame does not make new storage again.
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
    // Only vertices added since the last upload are sent: with 100 there and 40 new, the 40 go in
    // after the first 100.
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(uploadedVertices_ * vertexBytes),
                    static_cast<GLsizeiptr>((vertices_.size() - uploadedVertices_) * vertexBytes),
                    vertices_.data() + uploadedVertices_);
    // The pending indices, reordered, go where they stood: the buffer holds the frame's indices
    // in the order drawn.
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(drawnIndices_ * indexBytes),
                    static_cast<GLsizeiptr>(ordered.size() * indexBytes), ordered.data());
    uploadedVertices_ = vertices_.size();
}

void SpriteBatch::flush() {
    closePicture();
    if (!grouping_.draws().empty()) {
        grouping_.order(indices_, ordered_);
        glBindVertexArray(vao_);
        upload(ordered_);
        // A glyph or shape put on an atlas page while this pass was filling has bound that page.
        applied_.texture = 0;
        // The reordered indices lie draw after draw, so each draw starts where the one before it
        // ended.
        std::size_t offset = drawnIndices_;
        for (const DrawGrouping::Draw& draw : grouping_.draws()) {
            applyState(states_[draw.key]);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(offset * sizeof(std::uint32_t)));
            offset += draw.count;
            ++drawCalls_;
        }
    }
    // This moves past all pending indices, including those of skipped pictures: with 12 pending
    // and 6 drawn it advances by 12, in step with indices_.
    drawnIndices_ = indices_.size();
    grouping_.clear();
    // The keys in the grouping point into states_, so the two are emptied together.
    states_.clear();
}

// The colour, depth and stencil masks also govern glClear, so leaving them closed would keep a
// later clear from working. The sampler is unbound because it would override the filtering of
// whatever is next drawn from unit 0.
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
