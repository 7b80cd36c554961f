#pragma once

#include "app/DrawGrouping.hpp"
#include "app/ShaderProgram.hpp"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace app {

// One corner of a batched triangle: position already in world (or pixel) space, colour packed as
// RGBA bytes with premultiplied alpha (as every texture here is), texture coordinates.
struct BatchVertex {
    glm::vec3 position;
    std::uint32_t color;
    glm::vec2 uv;
};

// A vertex array over a new vertex and index buffer, its attributes the fields of BatchVertex.
void makeBatchVertexArray(GLuint& vao, GLuint& vertexBuffer, GLuint& indexBuffer);

// Premultiplies: what is blended is colour times coverage, so layered see-through pictures and
// their fades compose correctly.
std::uint32_t packColor(const glm::vec4& color);

enum class BlendMode : std::uint8_t { Alpha, Additive };
// Sprites that a sprite mask limits are drawn only where the masks were stamped, or only outside
// them; Stamp writes the masks themselves into the stencil and draws no colour.
enum class MaskTest : std::uint8_t { None, Inside, Outside, Stamp };

struct BatchState {
    GLuint texture = 0; // 0: flat shapes
    bool smooth = true; // filter the texture (it is not drawn texel for pixel)
    BlendMode blend = BlendMode::Alpha;
    MaskTest mask = MaskTest::None;
    bool depthTest = false;
    friend bool operator==(const BatchState&, const BatchState&) = default;
};

// Collects a pass's pictures and draws them at its end, one draw per state wherever the order of
// drawing allows (DrawGrouping): a state change costs a software rasteriser several times what a
// draw does. A picture that cannot show (off the view, no area, wholly clear) is left out. The
// frame's triangles go into one pair of buffers, each flush adding only its own part behind what
// the frame drew before; the buffers' storage is made only when a frame needs more of it, so no
// draw replaces them. They keep their capacity from frame to frame, so steady drawing allocates
// nothing.
class SpriteBatch {
public:
    SpriteBatch(GlslDialect dialect, ProgramStore& programs);
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Starts a frame: the buffers' contents from the last one are let go.
    void beginFrame();
    // Starts a pass over a viewport of `viewport` pixels.
    void begin(const glm::mat4& viewProjection, glm::vec2 viewport);
    void setState(const BatchState& state);
    // Room for `vertexCount` vertices and `indexCount` indices; the indices written are relative
    // to the first returned vertex. Each allocation is one picture to the ordering.
    struct Span {
        BatchVertex* vertices;
        std::uint32_t* indices;
        std::uint32_t base;
    };
    Span allocate(std::size_t vertexCount, std::size_t indexCount);
    void quad(const glm::vec3 corners[4], std::uint32_t color, glm::vec2 uvMin = {0, 0},
              glm::vec2 uvMax = {1, 1});
    // Draws what is pending; nothing added after it is drawn before it.
    void flush();
    // Forgets which GL state is set, after someone else changed it in between.
    void reapply();
    // Ends the batch and restores the state it changed.
    void end();

    int drawCalls() const { return drawCalls_; }
    // Times this frame the buffers were given new storage: only while they grow.
    int storageCalls() const { return storageCalls_; }
    void resetCounters() {
        drawCalls_ = 0;
        storageCalls_ = 0;
    }

private:
    // What the GL is set to, so a draw sets only what differs from the one before.
    struct Applied {
        bool known = false;
        GLuint program = 0;
        GLuint texture = 0; // 0: not known to be bound
        GLuint sampler = 0;
        BlendMode blend = BlendMode::Alpha;
        bool depthTest = false;
        MaskTest mask = MaskTest::None;
    };

    void closePicture();
    std::uint32_t keyOf(const BatchState& state);
    void applyState(const BatchState& state);
    void upload(std::span<const std::uint32_t> ordered);

    ShaderProgram shapeProgram_;
    ShaderProgram textureProgram_;
    GLint shapeViewProjection_ = -1;
    GLint textureViewProjection_ = -1;
    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint smoothSampler_ = 0;
    GLuint sharpSampler_ = 0;
    std::vector<BatchVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint32_t> ordered_; // the pending indices in drawing order
    std::vector<BatchState> states_;     // the pending pictures' states, by key
    std::vector<glm::vec3> corners_;
    DrawGrouping grouping_;
    BatchState state_;
    glm::mat4 viewProjection_{1};
    glm::vec2 viewport_{1};
    // The viewProjection each program was last given, so a pass sets only the one it uses.
    glm::mat4 shapeMatrix_{0};
    glm::mat4 textureMatrix_{0};
    Applied applied_;
    bool pictureOpen_ = false;
    std::size_t pictureVertex_ = 0; // the open picture's first vertex and index
    std::size_t pictureIndex_ = 0;
    std::size_t drawnIndices_ = 0;     // of the frame's indices, those already drawn
    std::size_t uploadedVertices_ = 0; // of the frame's vertices, those already in the buffer
    std::size_t vertexCapacity_ = 0;   // of the buffers, in vertices and indices
    std::size_t indexCapacity_ = 0;
    int drawCalls_ = 0;
    int storageCalls_ = 0;
};

} // namespace app
