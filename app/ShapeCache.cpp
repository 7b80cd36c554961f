/*
 * Loads named shapes on demand and turns each picture to draw into triangles for the sprite batch.
 * prepare() looks up the atlas picture, then emit() either writes whole quads straight into the
 * batch or builds a triangle list in the unit square and works on it step by step. That second
 * path hands its work on through the shared vectors, so its order is fixed: build the triangles,
 * applyFill(), toWorld(), push(). The batch is touched only once toWorld() has accepted the
 * picture, so a refusal leaves nothing half drawn.
 */
#include "app/ShapeCache.hpp"

#include <array>
#include <cmath>

namespace app {

const art::Shape* ShapeCache::find(std::string_view name) {
    if (name.empty())
        return nullptr;
    // The transparent hash lets the view itself be looked up; a std::string is built only when the
    // name is new.
    if (auto found = shapes_.find(name); found != shapes_.end())
        return &found->second;
    return &shapes_.emplace(std::string(name), art_.loadShape(name)).first->second;
}

namespace {

constexpr std::array<glm::vec2, 4> unitCorners = {glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1},
                                                  glm::vec2{0, 1}};
constexpr std::array<std::uint32_t, 6> quadIndices = {0, 1, 2, 0, 2, 3};
// How far off the mask's plane a picture may lie and still count as in it (world units).
constexpr float planeTolerance = 1e-3f;

} // namespace

// The strips below and above take the area's full width, those left and right only the cut's
// height, so no two overlap and translucent pixels are not blended twice. For the area 0..1 and a
// hole 0.25..0.75 on both axes: below is (0,0)-(1,0.25), above (0,0.75)-(1,1), left
// (0,0.25)-(0.25,0.75), right (0.75,0.25)-(1,0.75).
int subtractRect(const UnitRect& area, const UnitRect& hole, std::array<UnitRect, 4>& out) {
    const UnitRect cut{glm::max(area.min, hole.min), glm::min(area.max, hole.max)};
    // A hole beside the area, or only touching its edge, cuts nothing; its inverted or flat cut
    // must not reach the strips below.
    if (cut.empty()) {
        out[0] = area;
        return 1;
    }
    int count = 0;
    auto add = [&](UnitRect r) {
        // A hole flush with a side leaves a strip of no size there, and one over the whole area
        // leaves none at all, so the count can be 0.
        if (!r.empty())
            out[static_cast<std::size_t>(count++)] = r;
    };
    add({area.min, {area.max.x, cut.min.y}});
    add({{area.min.x, cut.max.y}, area.max});
    add({{area.min.x, cut.min.y}, {cut.min.x, cut.max.y}});
    add({{cut.max.x, cut.min.y}, {area.max.x, cut.max.y}});
    return count;
}

std::optional<glm::vec3> keptByMask(const MaskClip& mask, const glm::vec4& world) {
    const glm::vec4 local = mask.toMask * world;
    if (std::abs(local.z) > planeTolerance)
        return std::nullopt;
    const glm::vec2 onPlane(local);
    for (int p = 0; p < mask.region.planeCount; ++p) {
        const HalfPlane& plane = mask.region.planes[static_cast<std::size_t>(p)];
        // A point exactly on the edge gives 0 and is kept.
        if (glm::dot(plane.normal, onPlane) - plane.offset > 0)
            return std::nullopt;
    }
    return glm::vec3(mask.fromMask * glm::vec4(onPlane, 0, 1));
}

ShapeEmitter::Prepared ShapeEmitter::prepare(SpriteBatch& batch, const ShapeDraw& draw) {
    Prepared prepared{draw};
    if (!draw.shape || draw.color.a <= 0.0f)
        return prepared;
    // hi may lie below lo in a mirrored picture, hence the absolute size.
    const glm::vec2 shown = glm::abs(draw.hi - draw.lo) * draw.pixelsPerUnit;
    // Under two pixels a picture is not worth its place; over the largest side, one that size is
    // stretched (filtered) over the rest.
    if (shown.x < 1.5f || shown.y < 1.5f)
        return prepared;
    const glm::vec2 pixels = glm::min(shown, glm::vec2(ShapeAtlas::largestSide));
    const ShapeAtlas::Lookup found = atlas_.find(batch, *draw.shape, pixels, draw.pixelAligned);
    prepared.picture = found.picture;
    // A picture larger than the atlas's largest side was clamped above and will be stretched, so
    // it must not count as exact.
    prepared.exact = found.exact && draw.pixelAligned && pixels == shown;
    return prepared;
}

bool ShapeEmitter::emit(SpriteBatch& batch, const Prepared& prepared, const MaskClip* mask,
                        const UnitRect* hole) {
    const ShapeDraw& draw = prepared.draw;
    // True means handled, not drawn: false would send the caller to the stencil for a picture that
    // shows nothing.
    if (draw.fill.coverage == FillShape::Coverage::None || draw.color.a <= 0.0f)
        return true;
    const ShapeAtlas::Picture& picture = prepared.picture;
    BatchState state = draw.state;
    state.texture = picture.texture;
    state.smooth = !prepared.exact;
    const bool whole = draw.fill.coverage == FillShape::Coverage::All;
    const glm::vec2 size = draw.hi - draw.lo;
    auto place = [&](glm::vec2 unit) {
        return glm::vec3(draw.frame * glm::vec4(draw.lo + unit * size, 0, 1));
    };

    if (picture.texture) {
        // Only the used part gets triangles. Texture coordinates are still mixed over the whole
        // unit square, so that part keeps its place in the picture.
        const UnitRect used{picture.coverage.usedMin, picture.coverage.usedMax};
        std::array<UnitRect, 4> rects;
        const int count = hole ? subtractRect(used, *hole, rects) : 1;
        if (!hole)
            rects[0] = used;
        const std::span<const UnitRect> parts(rects.data(), static_cast<std::size_t>(count));
        // Most pictures under a mask lie wholly inside it (a board's blocks), and cutting them
        // would give back the very triangles it was handed: they are drawn as whole quads, with
        // the corners the cut would have given them.
        const bool inMask = mask && whole && wholeInMask(draw, *mask, parts);
        if (whole && (!mask || inMask)) {
            batch.setState(state);
            const std::uint32_t color = packColor(draw.color);
            for (int r = 0; r < count; ++r) {
                const UnitRect& rect = rects[static_cast<std::size_t>(r)];
                SpriteBatch::Span span = batch.allocate(4, 6);
                for (std::size_t i = 0; i < 4; ++i) {
                    const glm::vec2 unit = glm::mix(rect.min, rect.max, unitCorners[i]);
                    // The index must match the layout wholeInMask() writes: four corners for each
                    // rectangle, in the order of unitCorners.
                    const glm::vec3 at = inMask ? kept_[static_cast<std::size_t>(r) * 4 + i] : place(unit);
                    span.vertices[i] = {at, color, glm::mix(picture.uvMin, picture.uvMax, unit)};
                }
                for (std::size_t i = 0; i < 6; ++i)
                    span.indices[i] = span.base + quadIndices[i];
            }
            return true;
        }
        pictureTriangles(prepared, parts);
    } else if (draw.shape) {
        // Too small to see, or waiting for its picture until the next frame.
        return true;
    } else {
        rectangleTriangles(draw);
    }
    applyFill(draw.fill);
    // wholeInMask() also fails for a picture partly outside the mask; here the two cases part, as
    // one off the plane is refused and one crossing the edge is cut.
    if (!toWorld(draw, mask))
        return false;
    batch.setState(state);
    push(batch);
    return true;
}

// Testing corners is enough because the mask's region is an intersection of half planes and so
// convex: a quad with all four corners inside lies inside. kept_ is filled along the way and is
// meaningful only when this returns true.
bool ShapeEmitter::wholeInMask(const ShapeDraw& draw, const MaskClip& mask, std::span<const UnitRect> rects) {
    const glm::vec2 size = draw.hi - draw.lo;
    for (std::size_t r = 0; r < rects.size(); ++r)
        for (std::size_t i = 0; i < 4; ++i) {
            const glm::vec2 unit = glm::mix(rects[r].min, rects[r].max, unitCorners[i]);
            const std::optional<glm::vec3> kept =
                keptByMask(mask, draw.frame * glm::vec4(draw.lo + unit * size, 0, 1));
            if (!kept)
                return false;
            kept_[r * 4 + i] = *kept;
        }
    return true;
}

void ShapeEmitter::rectangleTriangles(const ShapeDraw& draw) {
    triangles_.clear();
    for (std::uint32_t index : quadIndices)
        triangles_.push_back({unitCorners[index], draw.color, {0, 0}});
}

void ShapeEmitter::pictureTriangles(const Prepared& prepared, std::span<const UnitRect> rects) {
    triangles_.clear();
    const ShapeAtlas::Picture& picture = prepared.picture;
    for (const UnitRect& rect : rects)
        for (std::uint32_t index : quadIndices) {
            const glm::vec2 unit = glm::mix(rect.min, rect.max, unitCorners[index]);
            triangles_.push_back({unit, prepared.draw.color, glm::mix(picture.uvMin, picture.uvMax, unit)});
        }
}

void ShapeEmitter::applyFill(const FillShape& fill) {
    if (fill.coverage != FillShape::Coverage::Regions)
        return;
    clipped_.clear();
    // The result is the union of the pieces cut by the separate regions; regions that overlapped
    // would cover their common part twice.
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3)
        for (int r = 0; r < fill.regionCount; ++r)
            clipTriangle({triangles_[t], triangles_[t + 1], triangles_[t + 2]},
                         fill.regions[static_cast<std::size_t>(r)], clipped_);
    // Swapping keeps the storage of both vectors for the next picture.
    triangles_.swap(clipped_);
}

bool ShapeEmitter::toWorld(const ShapeDraw& draw, const MaskClip* mask) {
    const glm::vec2 size = draw.hi - draw.lo;
    world_.clear();
    if (!mask) {
        for (const FillVertex& v : triangles_)
            world_.push_back(glm::vec3(draw.frame * glm::vec4(draw.lo + v.position * size, 0, 1)));
        return true;
    }
    // Into the mask's plane, cut there, and back out.
    for (FillVertex& v : triangles_) {
        const glm::vec4 local = mask->toMask * (draw.frame * glm::vec4(draw.lo + v.position * size, 0, 1));
        // Some positions may already be in the mask's space by now, so after a refusal triangles_
        // is of no use until the next picture rebuilds it.
        if (std::abs(local.z) > planeTolerance)
            return false;
        v.position = glm::vec2(local);
    }
    clipped_.clear();
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3)
        clipTriangle({triangles_[t], triangles_[t + 1], triangles_[t + 2]}, mask->region, clipped_);
    triangles_.swap(clipped_);
    for (const FillVertex& v : triangles_)
        world_.push_back(glm::vec3(mask->fromMask * glm::vec4(v.position, 0, 1)));
    // True even when the cut left nothing: the picture was in the plane, and push() then adds
    // nothing.
    return true;
}

// Relies on toWorld() having filled world_ with one point for each entry of triangles_, in the
// same order. Corners are not shared between triangles, so the indices simply count up.
void ShapeEmitter::push(SpriteBatch& batch) {
    if (triangles_.empty())
        return;
    SpriteBatch::Span span = batch.allocate(triangles_.size(), triangles_.size());
    for (std::size_t i = 0; i < triangles_.size(); ++i) {
        span.vertices[i] = {world_[i], packColor(triangles_[i].color), triangles_[i].uv};
        span.indices[i] = span.base + static_cast<std::uint32_t>(i);
    }
}

} // namespace app
