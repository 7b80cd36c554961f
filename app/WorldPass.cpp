/*
 * Draws one camera's flat pictures through a shared batch. draw() settles how masks are applied,
 * gathers and sorts what the camera sees, prepares the sprites, finds which parts of them later
 * sprites hide, and only then emits everything in order, with particles and text meshes last.
 * Preparing is a pass of its own because what a sprite may leave out depends on sprites further
 * down the order. The lists, the base state and the mask data are members refilled on each draw,
 * so the steps must keep their sequence.
 */
#include "app/WorldPass.hpp"

#include "app/ImageDraw.hpp"
#include "app/UiLayout.hpp"
#include "engine/Object.hpp"
#include "engine/Runtime.hpp"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

glm::vec4 toVec4(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Depth ties between sprites laid out in one plane must not flicker with rounding noise.
float quantisedDepth(float depth) {
    // Depths 10.0002 and 9.9998 both become 10, and scene order decides. Rounding also keeps the
    // sort's comparison consistent, which comparing with a tolerance would not: a could tie with b
    // and b with c while a and c differ.
    return std::round(depth * 1000.0f) / 1000.0f;
}

MaskTest maskTestFor(engine::MaskInteraction interaction) {
    switch (interaction) {
    case engine::MaskInteraction::VisibleInsideMask:
        return MaskTest::Inside;
    case engine::MaskInteraction::VisibleOutsideMask:
        return MaskTest::Outside;
    case engine::MaskInteraction::None:
        break;
    }
    return MaskTest::None;
}

// A soft round dot: opaque centre fading to a transparent rim, six triangles.
constexpr int dotSides = 6;

} // namespace

WorldPass::WorldPass(SpriteBatch& batch, ShapeCache& shapes, ShapeAtlas& atlas, TextEmitter& text,
                     const ParticleSystem& particles)
    : batch_(batch), shapes_(shapes), emitter_(atlas), text_(text), particles_(particles) {
    drawables_.reserve(512);
    sprites_.reserve(512);
    planes_.reserve(512);
    lineVertices_.reserve(512);
    lineIndices_.reserve(1024);
}

void WorldPass::draw(const SceneWalk& walk, const CameraView& view, bool depthTest) {
    // Set before anything else, since the mask stamps, sprites, lines, labels and particles all
    // start from a copy of this state.
    base_ = {};
    base_.depthTest = depthTest;
    batch_.begin(view.viewProjection, {view.viewport.width, view.viewport.height});
    prepareMasks(walk, view);
    sort(walk, view);
    sprites_.clear();
    // Goes through the sorted list, so sprites_ ends up in drawing order. findCoveredParts relies
    // on that: a later entry is painted over an earlier one.
    for (Drawable& d : drawables_)
        if (d.kind == Kind::Sprite) {
            prepareSprite(walk.sprites[d.index], view);
            // prepareSprite appends exactly one entry, even for a sprite that will not show, so
            // the last index belongs to this drawable.
            d.prepared = static_cast<std::uint32_t>(sprites_.size() - 1);
        }
    findCoveredParts(view);
    for (const Drawable& d : drawables_) {
        switch (d.kind) {
        case Kind::Sprite:
            drawSprite(sprites_[d.prepared]);
            break;
        case Kind::Line:
            drawLine(walk.polylines[d.index]);
            break;
        case Kind::Interface:
            drawInterface(walk.worldUi[d.index], view);
            break;
        }
    }
    drawParticles(view);
    drawTextMeshes(walk, view);
    batch_.end();
}

glm::vec2 WorldPass::pixelsPerUnit(const glm::mat4& frame, const CameraView& view) const {
    // The distance is taken at the frame's origin, so one figure serves the whole picture. The
    // lengths of the first two columns are the scales along its axes: scales 2 and 1 at 50 pixels
    // per unit give (100, 50).
    const float perUnit = view.pixelsPerUnit(view.distanceTo(glm::vec3(frame[3])));
    return glm::vec2(glm::length(glm::vec3(frame[0])), glm::length(glm::vec3(frame[1]))) * perUnit;
}

bool WorldPass::pixelAligned(const glm::mat4& frame, const CameraView& view) const {
    if (!view.camera->orthographic)
        return false;
    const glm::vec3 x = glm::normalize(glm::vec3(frame[0]));
    const glm::vec3 y = glm::normalize(glm::vec3(frame[1]));
    // Lets through a turn of up to about 0.8 degrees. A mirrored axis gives a negative product and
    // so does not count as aligned.
    return glm::dot(x, view.right) > 0.9999f && glm::dot(y, view.up) > 0.9999f;
}

void WorldPass::prepareMasks(const SceneWalk& walk, const CameraView& view) {
    maskMode_ = MaskMode::None;
    // Holds the last mask seen, so it stands for the only one just when count is 1.
    const SceneWalk::Item<engine::SpriteMask>* only = nullptr;
    int count = 0;
    for (const auto& item : walk.masks)
        if (view.camera->sees(item.layer)) {
            only = &item;
            ++count;
        }
    if (count == 0)
        return;
    bool anyOutside = false;
    for (const auto& item : walk.sprites)
        anyOutside =
            anyOutside || (view.camera->sees(item.layer) &&
                           item.component->maskInteraction == engine::MaskInteraction::VisibleOutsideMask);
    for (const auto& root : walk.worldUi) {
        const auto* canvas = root.object->get<engine::Canvas>();
        anyOutside = anyOutside || (view.camera->sees(root.layer) && canvas &&
                                    canvas->maskInteraction == engine::MaskInteraction::VisibleOutsideMask);
    }
    // One rectangle is cut on the CPU: no stencil test on every pixel, and what lies outside is
    // never rasterised at all.
    if (count == 1 && !anyOutside) {
        maskMode_ = MaskMode::Cut;
        cut_.fromMask = only->world;
        cut_.toMask = glm::inverse(only->world);
        // The region is in the mask's own space, centred on its origin: size (4, 2) gives half
        // extents (2, 1). The two matrices carry points between that space and the world.
        cut_.region = rectangleRegion(only->component->size * 0.5f);
        const glm::vec2 half = only->component->size * 0.5f;
        const glm::vec2 a = onScreenPlane(glm::vec3(only->world * glm::vec4(-half, 0, 1)), view);
        const glm::vec2 b = onScreenPlane(glm::vec3(only->world * glm::vec4(half, 0, 1)), view);
        cutOnScreen_ = {glm::min(a, b), glm::max(a, b)};
        return;
    }
    maskMode_ = MaskMode::Stencil;
    ShapeDraw draw;
    draw.state = base_;
    // Stamps ignore depth, so a mask marks its whole area even where a mesh stands in front of it.
    draw.state.depthTest = false;
    draw.state.mask = MaskTest::Stamp;
    for (const auto& item : walk.masks) {
        if (!view.camera->sees(item.layer))
            continue;
        draw.hi = item.component->size * 0.5f;
        draw.lo = -draw.hi;
        draw.frame = item.world;
        emitter_.emit(batch_, draw);
    }
    // Leaves stamping mode, so that later drawing does not inherit it.
    batch_.setState(base_);
}

void WorldPass::sort(const SceneWalk& walk, const CameraView& view) {
    drawables_.clear();
    auto add = [&](const SceneWalk::Placed& p, int sortingOrder, Kind kind, std::size_t index) {
        if (!view.camera->sees(p.layer))
            return;
        // Only the index into the walk's list is kept, not a copy of the item. The prepared field
        // is left out and starts at zero; draw() fills it in for sprites.
        drawables_.push_back({sortingOrder, quantisedDepth(view.distanceTo(glm::vec3(p.world[3]))), p.order,
                              kind, static_cast<std::uint32_t>(index)});
    };
    for (std::size_t i = 0; i < walk.sprites.size(); ++i)
        add(walk.sprites[i], walk.sprites[i].component->sortingOrder, Kind::Sprite, i);
    for (std::size_t i = 0; i < walk.polylines.size(); ++i)
        add(walk.polylines[i], walk.polylines[i].component->sortingOrder, Kind::Line, i);
    for (std::size_t i = 0; i < walk.worldUi.size(); ++i)
        add(walk.worldUi[i], walk.worldUi[i].sortingOrder, Kind::Interface, i);
    // std::sort does not keep the order of equal elements, so scene order is compared explicitly
    // as the last step.
    std::sort(drawables_.begin(), drawables_.end(), [](const Drawable& a, const Drawable& b) {
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth)
            return a.depth > b.depth;
        return a.order < b.order;
    });
}

// Changes either the state or the cut, never both, and leaves both alone when the picture ignores
// masks. The cut points at the member cut_, so it holds only until the next prepareMasks.
bool WorldPass::applyMask(engine::MaskInteraction interaction, BatchState& state,
                          const MaskClip*& cut) const {
    if (interaction == engine::MaskInteraction::None)
        return true;
    // No mask in view: a picture shown only inside one has nowhere to show.
    if (maskMode_ == MaskMode::None)
        return interaction != engine::MaskInteraction::VisibleInsideMask;
    if (maskMode_ == MaskMode::Stencil)
        state.mask = maskTestFor(interaction);
    else
        cut = &cut_;
    return true;
}

void WorldPass::prepareSprite(const SceneWalk::Item<engine::SpriteRenderer>& item, const CameraView& view) {
    const engine::SpriteRenderer& sprite = *item.component;
    // The entry is added before the mask is asked, so that a sprite that cannot show still keeps
    // its place in the list.
    PreparedSprite& p = sprites_.emplace_back();
    ShapeDraw draw;
    draw.state = base_;
    p.shown = applyMask(sprite.maskInteraction, draw.state, p.cut);
    if (!p.shown)
        return;
    draw.shape = shapes_.find(sprite.sprite);
    draw.hi = sprite.size * 0.5f;
    draw.lo = -draw.hi;
    draw.frame = item.world;
    draw.color = toVec4(sprite.color);
    draw.pixelsPerUnit = pixelsPerUnit(item.world, view);
    draw.pixelAligned = pixelAligned(item.world, view);
    p.prepared = emitter_.prepare(batch_, draw);
}

// Measures along the camera's right and up axes in world units, with no perspective. That is
// enough to compare rectangles with each other, as they all share the same zero point.
glm::vec2 WorldPass::onScreenPlane(const glm::vec3& world, const CameraView& view) const {
    return {glm::dot(world, view.right), glm::dot(world, view.up)};
}

void WorldPass::findCoveredParts(const CameraView& view) {
    // Only where later art hides earlier art for certain: flat views without depth or stencil,
    // pictures square to the screen.
    if (base_.depthTest || maskMode_ == MaskMode::Stencil || !view.camera->orthographic)
        return;
    // Gets one entry per sprite so that both lists share indices. A sprite that cannot take part
    // keeps a default plane.
    planes_.clear();
    for (const PreparedSprite& p : sprites_) {
        Plane plane;
        const ShapeDraw& d = p.prepared.draw;
        if (p.shown && p.prepared.picture.texture && d.pixelAligned) {
            const glm::vec2 size = d.hi - d.lo;
            // Maps the unit square onto the sprite: with lo -1 and size 2, a unit of 0.25 lies at
            // -0.5 in the sprite's space.
            auto at = [&](glm::vec2 unit) {
                return onScreenPlane(glm::vec3(d.frame * glm::vec4(d.lo + unit * size, 0, 1)), view);
            };
            // Two corners describe the whole rectangle only because the sprite is aligned with the
            // screen.
            plane.full = {at({0, 0}), at({1, 1})};
            const PictureCoverage& c = p.prepared.picture.coverage;
            // A translucent or additive sprite lets what lies under it show through, so it hides
            // nothing.
            if (c.hasOpaque() && d.color.a >= 0.999f && d.state.blend == BlendMode::Alpha) {
                plane.hiding = {at(c.opaqueMin), at(c.opaqueMax)};
                // A cut sprite hides only where it is still drawn, so its opaque part is narrowed
                // to the mask.
                if (p.cut)
                    plane.hiding = {glm::max(plane.hiding.min, cutOnScreen_.min),
                                    glm::min(plane.hiding.max, cutOnScreen_.max)};
            }
        }
        planes_.push_back(plane);
    }
    // Each picture leaves out the largest part of it that one picture drawn after it hides.
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        const UnitRect& full = planes_[i].full;
        if (full.empty())
            continue;
        float best = 0;
        UnitRect hidden;
        // Starts after i because only later sprites can cover this one. Every pair is compared, so
        // the cost grows with the square of the number of sprites.
        for (std::size_t j = i + 1; j < sprites_.size(); ++j) {
            const UnitRect& h = planes_[j].hiding;
            const UnitRect overlap{glm::max(full.min, h.min), glm::min(full.max, h.max)};
            if (overlap.empty())
                continue;
            const glm::vec2 extent = overlap.max - overlap.min;
            // Overlaps are not joined: with areas 4 and 6 only the 6 is left out, and the rest is
            // drawn over as usual. Zero-area overlaps never win.
            if (extent.x * extent.y > best) {
                best = extent.x * extent.y;
                hidden = overlap;
            }
        }
        if (best > 0) {
            const glm::vec2 size = full.max - full.min;
            // Back to the sprite's unit square: a sprite from 2 to 6 hidden from 3 to 6 gets a
            // hole from 0.25 to 1.
            sprites_[i].hole = {(hidden.min - full.min) / size, (hidden.max - full.min) / size};
            sprites_[i].hasHole = true;
        }
    }
}

void WorldPass::drawSprite(const PreparedSprite& p) {
    if (!p.shown)
        return;
    const UnitRect* hole = p.hasHole ? &p.hole : nullptr;
    // A sprite that leaves the mask's plane (turned in 3D) is shown whole: rare, and better seen
    // than lost.
    if (!emitter_.emit(batch_, p.prepared, p.cut, hole))
        emitter_.emit(batch_, p.prepared, nullptr, hole);
}

void WorldPass::drawLine(const SceneWalk::Item<engine::Polyline>& item) {
    const engine::Polyline& line = *item.component;
    if (line.points().empty())
        return;
    lineVertices_.clear();
    lineIndices_.clear();
    buildPolyline(line.points(), line.baseThickness, lineVertices_, lineIndices_);
    batch_.setState(base_);
    SpriteBatch::Span span = batch_.allocate(lineVertices_.size(), lineIndices_.size());
    // Points are moved into the world here because the batch was begun with one view-projection
    // matrix for everything in it.
    for (std::size_t i = 0; i < lineVertices_.size(); ++i)
        span.vertices[i] = {glm::vec3(item.world * glm::vec4(lineVertices_[i].position, 1)),
                            packColor(lineVertices_[i].color),
                            {0, 0}};
    for (std::size_t i = 0; i < lineIndices_.size(); ++i)
        span.indices[i] = span.base + lineIndices_[i];
}

void WorldPass::drawInterface(const SceneWalk::WorldUiRoot& root, const CameraView& view) {
    // Interface art is meant to be read: seen from behind (a label turned to look at the camera
    // shows its back), it is drawn mirrored back so its text runs left to right.
    glm::mat4 frame = root.world;
    if (glm::dot(glm::vec3(frame[0]), view.right) < 0)
        frame[0] = -frame[0];
    // Canvas groups above the tree (a block face fading out) fade its labels too.
    const engine::Object* above = root.object->parent();
    const float alpha = above ? root.object->runtime().ui().groupAlpha(*above) : 1.0f;
    // Shared by the whole tree, so both are reset for each root; otherwise the mask of the tree
    // before would carry over.
    interfaceState_ = base_;
    interfaceCut_ = nullptr;
    const auto* canvas = root.object->get<engine::Canvas>();
    if (canvas && !applyMask(canvas->maskInteraction, interfaceState_, interfaceCut_))
        return;
    // The root's world matrix serves as its frame as it stands; elementFrame comes in only from
    // its children on.
    drawInterfaceElement(*root.object, worldRootRect(*root.object), frame, view, alpha);
}

void WorldPass::drawInterfaceElement(const engine::Object& element, const engine::Rect& rect,
                                     const glm::mat4& frame, const CameraView& view, float alpha) {
    if (!element.activeSelf())
        return;
    if (const auto* group = element.get<engine::CanvasGroup>())
        alpha *= group->alpha;
    if (alpha <= 0.0f)
        return;
    if (const auto* image = element.get<engine::Image>(); image && image->enabled()) {
        ShapeDraw draw = imageDraw(shapes_, element, *image, rect, frame, alpha);
        draw.pixelsPerUnit = pixelsPerUnit(frame, view);
        draw.pixelAligned = pixelAligned(frame, view);
        draw.state = interfaceState_;
        // A picture that leaves the mask's plane is shown whole, as a sprite would be.
        if (!emitter_.emit(batch_, draw, interfaceCut_))
            emitter_.emit(batch_, draw);
    }
    if (const auto* text = element.get<engine::Text>(); text && text->enabled() && !text->text.empty()) {
        const float onScreen = text->fontSize * pixelsPerUnit(frame, view).y;
        const int pixels = TextEmitter::quantisedPixelSize(onScreen);
        // The ratio undoes the choice of pixel size. A font size of 0.5 at 60 pixels per unit asks
        // for 30 pixels; if 32 were picked, each text pixel would cover 0.5 / 32 units, and the
        // label would keep its size.
        TextPlacement placement{rect.min,    rect.max, frame, text->fontSize / static_cast<float>(pixels),
                                text->align, false};
        glm::vec4 color = toVec4(text->color);
        color.a *= alpha;
        text_.emit(batch_, interfaceState_, text->text, text->bold ? TextStyle::Bold : TextStyle::Regular,
                   pixels, placement, color, interfaceCut_);
    }
    for (const engine::Object* child : element.children()) {
        const auto* r = child->get<engine::UiRect>();
        // A child without a rectangle takes over its parent's, so that its own children still have
        // something to be placed in.
        const engine::Rect childRect = r ? placeInParent(rect, *r, 1.0f) : rect;
        drawInterfaceElement(*child, childRect, elementFrame(frame, childRect, *child), view, alpha);
    }
}

void WorldPass::drawParticles(const CameraView& view) {
    // Both shapes are looked up once, ahead of the loop, and not for each particle.
    const art::Shape* shard = shapes_.find("particle.shard");
    const art::Shape* coin = shapes_.find("ui.coin");
    particles_.forEach(view.camera->cullingMask, [&](const ParticleLook& look, const glm::vec3& position,
                                                     float size, float rotation, const glm::vec4& color) {
        BatchState state = base_;
        state.blend = look.additive ? BlendMode::Additive : BlendMode::Alpha;
        const float c = std::cos(rotation) * size;
        const float s = std::sin(rotation) * size;
        // The camera's own axes, turned by the rotation and scaled by the size, so that every
        // particle faces the camera. At rotation 0 they are simply right and up times size.
        const glm::vec3 ax = view.right * c + view.up * s;
        const glm::vec3 ay = -view.right * s + view.up * c;
        if (look.sprite == ParticleLook::Sprite::Dot) {
            batch_.setState(state);
            // One centre vertex and six on the rim, with three indices for each triangle.
            SpriteBatch::Span span = batch_.allocate(dotSides + 1, dotSides * 3);
            span.vertices[0] = {position, packColor(color), {0, 0}};
            const std::uint32_t rim = packColor(glm::vec4(glm::vec3(color), 0));
            for (int i = 0; i < dotSides; ++i) {
                const float angle = static_cast<float>(i) * 6.2831853f / dotSides;
                // Both axes have length size, so the half makes size the dot's diameter.
                span.vertices[i + 1] = {
                    position + (ax * std::cos(angle) + ay * std::sin(angle)) * 0.5f, rim, {0, 0}};
                span.indices[i * 3] = span.base;
                span.indices[i * 3 + 1] = span.base + 1 + static_cast<std::uint32_t>(i);
                // The remainder closes the ring: the last triangle joins rim vertex 5 back to rim
                // vertex 0.
                span.indices[i * 3 + 2] = span.base + 1 + static_cast<std::uint32_t>((i + 1) % dotSides);
            }
            return;
        }
        ShapeDraw draw;
        draw.shape = look.sprite == ParticleLook::Sprite::Coin ? coin : shard;
        draw.lo = {-0.5f, -0.5f};
        draw.hi = {0.5f, 0.5f};
        // The columns are the two scaled axes, their normal and the position, so the unit square
        // around the origin becomes size units wide.
        draw.frame = glm::mat4(glm::vec4(ax, 0), glm::vec4(ay, 0), glm::vec4(glm::cross(ax, ay), 0),
                               glm::vec4(position, 1));
        draw.color = color;
        // The same result as the pixelsPerUnit method would give for this frame, whose first two
        // columns have length size.
        draw.pixelsPerUnit = glm::vec2(size * view.pixelsPerUnit(view.distanceTo(position)));
        draw.pixelAligned = false;
        // The emitter sets the state itself, with the picture's page.
        draw.state = state;
        emitter_.emit(batch_, draw);
    });
}

void WorldPass::drawTextMeshes(const SceneWalk& walk, const CameraView& view) {
    BatchState state = base_;
    // World text is drawn whatever stands in front of it, even in a view that tests depth. It is
    // not put through applyMask either.
    state.depthTest = false;
    for (const auto& item : walk.textMeshes) {
        const engine::TextMesh& mesh = *item.component;
        if (!view.camera->sees(item.layer) || mesh.text.empty())
            continue;
        const glm::vec3 origin(item.world[3]);
        const float distance = view.distanceTo(origin);
        // In perspective the pixel size depends on distance, so text at or before the near plane
        // is dropped before that size is worked out. The whole text is judged by its origin.
        if (!view.camera->orthographic && distance <= view.camera->nearClip)
            continue;
        const float unitPixels = glm::length(glm::vec3(item.world[1])) * view.pixelsPerUnit(distance);
        const int pixels = TextEmitter::quantisedPixelSize(mesh.size * unitPixels);
        glm::mat4 frame = item.world;
        if (glm::dot(glm::vec3(frame[0]), view.right) < 0)
            frame[0] = -frame[0]; // read from the front whichever way it is turned, as labels are
        // A text mesh has no rectangle, so its box is a single point at the frame's origin.
        TextPlacement placement{
            {0, 0}, {0, 0}, frame, mesh.size / static_cast<float>(pixels), engine::TextAlign::Center, false};
        text_.emit(batch_, state, mesh.text, TextStyle::Bold, pixels, placement, toVec4(mesh.color));
    }
}

} // namespace app
