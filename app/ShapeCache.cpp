#include "app/ShapeCache.hpp"

#include "app/art/IconLibrary.hpp"

#include <spdlog/spdlog.h>

#include <array>
#include <cmath>

namespace app {

const art::Shape* ShapeCache::find(std::string_view name) {
    if (name.empty())
        return nullptr;
    if (auto found = shapes_.find(name); found != shapes_.end())
        return found->second;
    const art::Shape* shape = art::findShape(name);
    if (!shape)
        spdlog::warn("No shape named '{}' in the art library; drawing a plain rectangle in its place", name);
    return shapes_.emplace(std::string(name), shape).first->second;
}

namespace {

constexpr std::array<glm::vec2, 4> unitCorners = {glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1},
                                                  glm::vec2{0, 1}};
constexpr std::array<std::uint32_t, 6> quadIndices = {0, 1, 2, 0, 2, 3};
// How far off the mask's plane a picture may lie and still count as in it (world units).
constexpr float planeTolerance = 1e-3f;

} // namespace

bool ShapeEmitter::emit(SpriteBatch& batch, const ShapeDraw& draw, const MaskClip* mask) {
    if (draw.fill.coverage == FillShape::Coverage::None || draw.color.a <= 0.0f)
        return true;
    ShapeAtlas::Picture picture{0, {}, {}};
    bool exact = false;
    if (draw.shape && draw.shape->indices.size() / 3 >= atlasMinimumTriangles) {
        const glm::vec2 pixels = glm::abs(draw.hi - draw.lo) * draw.pixelsPerUnit;
        const glm::ivec2 rounded = ShapeAtlas::quantise(pixels);
        if (rounded.x >= 2 && rounded.y >= 2 && rounded.x <= ShapeAtlas::largestSide &&
            rounded.y <= ShapeAtlas::largestSide) {
            const ShapeAtlas::Lookup found = atlas_.find(batch, *draw.shape, pixels, draw.pixelAligned);
            picture = found.picture;
            exact = found.exact && draw.pixelAligned;
        }
    }
    BatchState state = draw.state;
    state.texture = picture.texture;
    state.smooth = !exact;

    const bool simple = !mask && draw.fill.coverage == FillShape::Coverage::All;
    const glm::vec2 size = draw.hi - draw.lo;
    auto place = [&](glm::vec2 unit) {
        return glm::vec3(draw.frame * glm::vec4(draw.lo + unit * size, 0, 1));
    };
    if (simple && picture.texture) {
        batch.setState(state);
        const std::uint32_t color = packColor(draw.color);
        SpriteBatch::Span span = batch.allocate(4, 6);
        for (std::size_t i = 0; i < 4; ++i) {
            const glm::vec2 unit = glm::mix(picture.usedMin, picture.usedMax, unitCorners[i]);
            span.vertices[i] = {place(unit), color, glm::mix(picture.uvMin, picture.uvMax, unit)};
        }
        for (std::size_t i = 0; i < 6; ++i)
            span.indices[i] = span.base + quadIndices[i];
        return true;
    }
    if (simple && draw.shape) {
        batch.setState(state);
        const art::Shape& shape = *draw.shape;
        SpriteBatch::Span span = batch.allocate(shape.positions.size(), shape.indices.size());
        for (std::size_t i = 0; i < shape.positions.size(); ++i)
            span.vertices[i] = {
                place(shape.positions[i] + 0.5f), packColor(shape.colors[i] * draw.color), {0, 0}};
        for (std::size_t i = 0; i < shape.indices.size(); ++i)
            span.indices[i] = span.base + shape.indices[i];
        return true;
    }
    unitTriangles(draw, picture.texture ? &picture : nullptr);
    if (!toWorld(draw, mask))
        return false;
    batch.setState(state);
    push(batch);
    return true;
}

void ShapeEmitter::unitTriangles(const ShapeDraw& draw, const ShapeAtlas::Picture* picture) {
    triangles_.clear();
    if (picture || !draw.shape) {
        for (std::uint32_t index : quadIndices) {
            const glm::vec2 unit = picture ? glm::mix(picture->usedMin, picture->usedMax, unitCorners[index])
                                           : unitCorners[index];
            triangles_.push_back(
                {unit, draw.color, picture ? glm::mix(picture->uvMin, picture->uvMax, unit) : glm::vec2(0)});
        }
    } else {
        const art::Shape& shape = *draw.shape;
        for (std::uint32_t index : shape.indices)
            triangles_.push_back({shape.positions[index] + 0.5f, shape.colors[index] * draw.color, {0, 0}});
    }
    if (draw.fill.coverage != FillShape::Coverage::Regions)
        return;
    clipped_.clear();
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3)
        for (int r = 0; r < draw.fill.regionCount; ++r)
            clipTriangle({triangles_[t], triangles_[t + 1], triangles_[t + 2]},
                         draw.fill.regions[static_cast<std::size_t>(r)], clipped_);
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
    return true;
}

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
