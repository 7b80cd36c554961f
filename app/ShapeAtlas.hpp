#pragma once

#include "app/PictureCoverage.hpp"
#include "app/ShaderProgram.hpp"
#include "app/ShelfPacker.hpp"
#include "app/SpriteBatch.hpp"
#include "app/art/Shape.hpp"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace app {

// Shapes rendered once, antialiased, into texture pages, at the pixel size they are shown at, so
// that a detailed icon costs two triangles per frame instead of hundreds: a software rasteriser
// pays for every triangle it sets up. Pixels are stored with premultiplied alpha and the shape's
// own colours; the sprite colour multiplies them when drawn. When every page is full, the page
// used least recently (and not in this frame) is emptied.
//
// A picture shown at rest gets one rendered at exactly its size, which can be drawn texel for
// pixel without filtering; one that keeps changing size (a tween) is served from a few rounded
// sizes and filtered, so an animation does not render a new picture every frame.
class ShapeAtlas {
public:
    explicit ShapeAtlas(GlslDialect dialect);
    ~ShapeAtlas();
    ShapeAtlas(const ShapeAtlas&) = delete;
    ShapeAtlas& operator=(const ShapeAtlas&) = delete;

    struct Picture {
        GLuint texture;
        glm::vec2 uvMin; // bottom left
        glm::vec2 uvMax; // top right
        glm::vec2 size;  // pixels
        // Where the picture shows anything (drawing only that part spares the rasteriser the
        // clear margin) and where it hides what lies under it.
        PictureCoverage coverage;
    };

    struct Lookup {
        Picture picture; // a null texture: draw the shape as triangles this time
        bool exact;      // rendered at the asked size: may be drawn without filtering
    };

    void beginFrame();
    // The shape at (about) `pixels`; `atRest` says the caller could draw an exact picture texel for
    // pixel. Rendering flushes the batch first and gives it its state back after.
    Lookup find(SpriteBatch& batch, const art::Shape& shape, glm::vec2 pixels, bool atRest);

    // Sizes rounded up to steps of about 6 %, for pictures whose size is on the move.
    static glm::ivec2 quantise(glm::vec2 pixels);
    static glm::ivec2 exactSize(glm::vec2 pixels);
    static constexpr int largestSide = 320;
    static constexpr int pageSide = 512;
    static constexpr int pageCount = 4;
    // Asked for at one size this many frames running, a picture counts as at rest.
    static constexpr int restFrames = 3;
    // How far a picture on the move may be scaled from the size it was rendered at.
    static constexpr float maximumDownscale = 2.0f;
    static constexpr float maximumUpscale = 1.5f;
    // Pictures read back per frame, to learn where they show and where they hide what lies under.
    static constexpr int measuresPerFrame = 8;
    // New pictures rendered per frame at most (beyond that, triangles), so no frame stalls.
    static constexpr int rendersPerFrame = 6;

    // The multisampled buffers pictures are drawn through go this many frames after the last
    // picture, and come back with the next.
    static constexpr std::uint64_t multisamplingKeptFrames = 120;

    std::size_t rendered() const { return rendered_; }
    bool holdsMultisampling() const { return msaaFramebuffer_ != 0; }

private:
    struct Key {
        const art::Shape* shape;
        int width;
        int height;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<const void*>{}(k.shape) ^ (static_cast<std::size_t>(k.width) << 1) ^
                   (static_cast<std::size_t>(k.height) << 17);
        }
    };
    struct Entry {
        int page;
        Picture picture;
    };
    struct Page {
        GLuint texture = 0;
        GLuint framebuffer = 0;
        ShelfPacker packer{{pageSide, pageSide}};
        std::uint64_t lastUsed = 0;
    };

    struct Place {
        int page; // -1: no room, even after emptying a page
        glm::ivec2 corner;
    };

    struct Wanted {
        Key key;
        std::uint64_t lastFrame;
        int frames;
    };

    const Entry* lookup(const Key& key);
    const Entry* renderEntry(SpriteBatch& batch, const Key& key, bool measure);
    const Entry* nearPicture(const art::Shape& shape, glm::ivec2 wanted);
    bool settled(const Key& key);
    Entry render(const Key& key, bool measure);
    void measurePending();
    Place placeFor(glm::ivec2 size);
    void drawShape(const art::Shape& shape);
    // Makes the multisampled buffers if they are gone; false when pictures are drawn without.
    bool holdMultisampling();
    void releaseMultisampling();

    ShaderProgram program_;
    GLint viewProjection_ = -1;
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    GLuint msaaFramebuffer_ = 0, msaaColor_ = 0;
    GLuint resolveFramebuffer_ = 0, resolveColor_ = 0;
    int samples_ = 0;
    std::vector<Page> pages_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::vector<Wanted> wanted_;
    std::vector<Key> toMeasure_;
    std::vector<BatchVertex> scratch_;
    std::vector<std::uint8_t> readback_;
    std::uint64_t frame_ = 0;
    std::uint64_t lastRender_ = 0;
    int rendersThisFrame_ = 0;
    std::size_t rendered_ = 0;
};

} // namespace app
