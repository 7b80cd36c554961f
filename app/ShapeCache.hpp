#pragma once

#include "app/FillClip.hpp"
#include "app/ShapeAtlas.hpp"
#include "app/SpriteBatch.hpp"
#include "app/art/ArtFolder.hpp"
#include "app/art/Shape.hpp"

#include <glm/glm.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace app {

// Shapes of the content's art by name, each read from its SVG file the first time it is asked for
// and kept; a missing or broken one is reported once and shown as a placeholder. The empty name is
// a plain rectangle.
class ShapeCache {
public:
    explicit ShapeCache(std::filesystem::path contentRoot) : art_(std::move(contentRoot)) {}

    const art::Shape* find(std::string_view name);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    art::ArtFolder art_;
    // Elements stay where they are as the map grows, so a found pointer stays valid.
    std::unordered_map<std::string, art::Shape, Hash, std::equal_to<>> shapes_;
};

// A rectangular sprite mask, for cutting sprites that lie in its plane on the CPU rather than
// through the stencil.
struct MaskClip {
    glm::mat4 toMask{1};   // world to the mask's local space
    glm::mat4 fromMask{1}; // and back
    FillRegion region;     // the mask's rectangle in its local XY plane
};

// Where a point of a picture lands if a cut by the mask keeps it: taken into the mask's plane and
// back out, just as the cut takes every corner it keeps. Nothing when the point lies off the
// mask's plane or outside its rectangle.
std::optional<glm::vec3> keptByMask(const MaskClip& mask, const glm::vec4& world);

// One picture to draw: a shape (or, without one, a plain rectangle) stretched over the rectangle
// lo..hi of a 2D frame that `frame` places in the world, tinted, cut by a fill.
struct ShapeDraw {
    const art::Shape* shape = nullptr;
    glm::vec2 lo{0};
    glm::vec2 hi{0};
    glm::mat4 frame{1};
    glm::vec4 color{1};
    FillShape fill;
    glm::vec2 pixelsPerUnit{1}; // screen pixels per frame unit along x and y
    bool pixelAligned = true;   // the frame's axes run along the screen's, unscaled by perspective
    BatchState state;           // depth, mask and blend to draw with
};

// A rectangle in the unit square of a picture (0..1 from its bottom left).
struct UnitRect {
    glm::vec2 min{0};
    glm::vec2 max{0};
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
};

// Turns pictures into batched triangles: shapes as quads textured from the atlas, plain
// rectangles as their own two triangles.
class ShapeEmitter {
public:
    explicit ShapeEmitter(ShapeAtlas& atlas) : atlas_(atlas) {}

    // A picture with its atlas texture looked up (null for a plain rectangle, or a shape that has
    // no picture this frame).
    struct Prepared {
        ShapeDraw draw;
        ShapeAtlas::Picture picture{0, {}, {}, {}};
        bool exact = false;
    };
    Prepared prepare(SpriteBatch& batch, const ShapeDraw& draw);

    // With a mask, only the part inside it is drawn; returns false (drawing nothing) when the
    // picture does not lie in the mask's plane, so the caller can fall back to the stencil. A
    // hole leaves out a part of a textured picture that something drawn later covers anyway.
    bool emit(SpriteBatch& batch, const Prepared& prepared, const MaskClip* mask = nullptr,
              const UnitRect* hole = nullptr);
    bool emit(SpriteBatch& batch, const ShapeDraw& draw, const MaskClip* mask = nullptr) {
        return emit(batch, prepare(batch, draw), mask);
    }

private:
    // The corners of `rects` as the mask's cut would leave them, when it leaves them all.
    bool wholeInMask(const ShapeDraw& draw, const MaskClip& mask, std::span<const UnitRect> rects);
    void rectangleTriangles(const ShapeDraw& draw);
    void pictureTriangles(const Prepared& prepared, std::span<const UnitRect> rects);
    void applyFill(const FillShape& fill);
    bool toWorld(const ShapeDraw& draw, const MaskClip* mask);
    void push(SpriteBatch& batch);

    ShapeAtlas& atlas_;
    std::vector<FillVertex> triangles_;
    std::vector<FillVertex> clipped_;
    std::vector<glm::vec3> world_;
    std::array<glm::vec3, 16> kept_; // four corners of each of up to four rectangles
};

// The parts of `area` outside `hole`: up to four rectangles (below, above, left, right).
int subtractRect(const UnitRect& area, const UnitRect& hole, std::array<UnitRect, 4>& out);

} // namespace app
