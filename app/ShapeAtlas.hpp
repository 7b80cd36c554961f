#pragma once

#include "app/AtlasPages.hpp"
#include "app/FramesRunning.hpp"
#include "app/PictureCoverage.hpp"
#include "app/SpriteBatch.hpp"
#include "app/art/Shape.hpp"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace app {

// Shapes rasterised from their SVG pictures into the atlas pages (shared with the text's glyphs),
// at the pixel size they are shown at, so each costs two triangles per frame. Pixels are stored
// with premultiplied alpha and the shape's own colours; the sprite colour multiplies them when
// drawn. A picture whose page was emptied to make room is rendered again when next asked for.
//
// A picture shown at rest gets one rendered at exactly its size, which can be drawn texel for
// pixel without filtering; one that keeps changing size (a tween) is served from a few rounded
// sizes and filtered, so an animation does not render a new picture every frame.
class ShapeAtlas {
public:
    explicit ShapeAtlas(AtlasPages& pages) : pages_(pages) {}
    ShapeAtlas(const ShapeAtlas&) = delete;
    ShapeAtlas& operator=(const ShapeAtlas&) = delete;

    struct Picture {
        GLuint texture;
        glm::vec2 uvMin; // bottom left
        glm::vec2 uvMax; // top right
        glm::vec2 size;  // pixels
        // Where the picture shows anything (drawing only that part spares the GPU rasteriser the
        // clear margin) and where it hides what lies under it.
        PictureCoverage coverage;
    };

    struct Lookup {
        Picture picture; // a null texture: the shape has no picture yet this frame
        bool exact;      // rendered at the asked size: may be drawn without filtering
    };

    void beginFrame();
    // The shape at (about) `pixels`; `atRest` says the caller could draw an exact picture texel for
    // pixel. Uploading a new picture flushes the batch first and gives it its state back after.
    Lookup find(SpriteBatch& batch, const art::Shape& shape, glm::vec2 pixels, bool atRest);

    // Sizes rounded up to steps of about 6 %, for pictures whose size is on the move.
    static glm::ivec2 quantise(glm::vec2 pixels);
    static glm::ivec2 exactSize(glm::vec2 pixels);

    // How well a picture rendered at `have` stands in for one wanted at `wanted` while its size is
    // on the move: none when it would be scaled too far, else the lower the better. No two sizes
    // score alike, so the picture chosen never rests on the order the cache keeps its entries in,
    // which follows where the shapes lie in memory and so changes from run to run.
    struct NearScore {
        float scale;      // one at least as large first (scaling down loses nothing), then the nearest
        float distortion; // then the one stretched least out of its proportions
        int width;        // then, among sizes alike in both, the narrower
        int height;
        friend auto operator<=>(const NearScore&, const NearScore&) = default;
    };
    static std::optional<NearScore> nearScore(glm::ivec2 have, glm::ivec2 wanted);
    static constexpr int largestSide = 320;
    // Asked for at one size this many frames running, a picture counts as at rest.
    static constexpr int restFrames = 3;
    // How far a picture on the move may be scaled from the size it was rendered at.
    static constexpr float maximumDownscale = 2.0f;
    static constexpr float maximumUpscale = 1.5f;
    // New pictures rasterised per frame at most (the rest wait for the next), so no frame stalls.
    static constexpr int rendersPerFrame = 6;

    std::size_t rendered() const { return rendered_; }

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
        AtlasPages::Slot slot;
        Picture picture;
    };

    const Entry* lookup(const Key& key);
    const Entry* renderEntry(SpriteBatch& batch, const Key& key, bool atRest);
    const Entry* nearPicture(const art::Shape& shape, glm::ivec2 wanted);
    bool settled(const Key& key);
    std::optional<Entry> render(const Key& key, bool atRest);

    AtlasPages& pages_;
    std::size_t pagesEmptied_ = 0;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    FramesRunning<Key> wanted_;
    std::vector<std::uint8_t> pixels_;
    std::vector<const art::Shape*> refused_; // pictures the rasteriser would not draw, logged once
    std::uint64_t frame_ = 0;
    int rendersThisFrame_ = 0;
    std::size_t rendered_ = 0;
};

} // namespace app
