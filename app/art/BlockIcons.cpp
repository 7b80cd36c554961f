/*
 * Draws the board's icons as stacks of flat outlines in a ShapeBuilder. Each make function starts
 * its own builder, adds fills and bands from back to front, and returns the built shape, so the
 * order of the calls decides what hides what. Coordinates have the origin at the centre with y
 * upwards, and the art stays within about half a unit of it. Shades are brightness factors up to
 * 1.0, and dark rims come from filling a slightly grown copy of an outline before the outline
 * itself.
 */
#include "app/art/BlockIcons.hpp"

#include <array>
#include <cmath>
#include <vector>

namespace app::art {
namespace {

// Rim width in icon units. Code that draws under a scaled placement has to divide it by that scale
// to get the same width on the icon.
constexpr float kRim = 0.035f;
constexpr float kRimShade = 0.58f;
constexpr float kCrease = 0.7f;

// A finger of the fists: a rounded bar whose own thin rim separates it from its neighbours.
void drawSeparated(ShapeBuilder& builder, const Outline& piece, float shade) {
    // The grown copy also darkens the edge of whatever was drawn before, and that makes the gap
    // between neighbours. Two fingers 0.15 apart with half-width 0.08 overlap by 0.01, yet a dark
    // strip 0.016 wide still shows between them.
    builder.fill(offset(piece, 0.016f), kRimShade);
    builder.fill(piece, shade);
}

void drawStreak(ShapeBuilder& builder, glm::vec2 from, glm::vec2 to, float radius) {
    const Outline streak = capsule(from, to, radius);
    builder.fill(offset(streak, 0.02f), kRimShade);
    builder.fill(streak, 1.0f);
}

// Frame ring between two rounded squares of matching corner detail.
void drawSquareRing(ShapeBuilder& builder, float outerHalf, float innerHalf, float outerRadius,
                    float innerRadius, float shade) {
    // Both outlines use the same corner detail, 6, so that the band can join them point to point;
    // change the two together.
    const Outline outer = roundedRect({0, 0}, glm::vec2(outerHalf), outerRadius, 6);
    const Outline inner = roundedRect({0, 0}, glm::vec2(innerHalf), innerRadius, 6);
    builder.band(outer, inner, shade);
}

} // namespace

// Sets no placement of its own, so a caller can move or scale the whole fist beforehand. The
// lowest point, wrist plus rim, is -0.455 - 0.035 = -0.49.
void drawFist(ShapeBuilder& builder) {
    const Outline wrist = roundedRect({-0.01f, -0.355f}, {0.19f, 0.1f}, 0.04f);
    const Outline palm = roundedRect({0.0f, -0.1f}, {0.3f, 0.2f}, 0.11f);
    const std::array<Outline, 4> fingers = {
        roundedRect({-0.225f, 0.115f}, {0.08f, 0.175f}, 0.075f),
        roundedRect({-0.075f, 0.14f}, {0.08f, 0.2f}, 0.075f),
        roundedRect({0.075f, 0.135f}, {0.08f, 0.195f}, 0.075f),
        roundedRect({0.225f, 0.1f}, {0.08f, 0.16f}, 0.075f),
    };
    const Outline thumb = capsule({-0.32f, -0.09f}, {0.08f, -0.02f}, 0.082f);

    // All rims go down before any face. Filled piece by piece, the rim of a later piece would cut
    // a dark line across the face of an earlier one; this way the rims merge into one silhouette.
    for (const Outline* piece : {&wrist, &palm, &fingers[0], &fingers[1], &fingers[2], &fingers[3], &thumb}) {
        builder.fill(offset(*piece, kRim), kRimShade);
    }
    builder.fill(wrist, 0.84f);
    // Comes after the wrist to cover its top: the wrist reaches up to y = -0.255 and the palm
    // starts at -0.3.
    builder.fill(palm, 1.0f);
    for (const Outline& finger : fingers) {
        drawSeparated(builder, finger, 1.0f);
    }
    // Middle-joint creases tell curled fingers from a row of bumps.
    for (const float x : {-0.225f, -0.075f, 0.075f, 0.225f}) {
        // Half-length 0.04 plus radius 0.012 gives 0.052, which stays inside the finger's
        // half-width of 0.08.
        builder.fill(capsule({x - 0.04f, 0.12f}, {x + 0.04f, 0.12f}, 0.012f), kCrease);
    }
    // Drawn after the fingers and creases so that the thumb lies across the finger bases, with its
    // thin rim setting it off from them.
    drawSeparated(builder, thumb, 1.0f);
    builder.fill(roundedRect({0.07f, -0.025f}, {0.04f, 0.035f}, 0.025f), 0.86f);
}

Shape makeBlockFist() {
    ShapeBuilder builder;
    drawFist(builder);
    // The builder is given up here, so nothing may be drawn with it afterwards.
    return std::move(builder).build();
}

Shape makeBlockFistDown() {
    ShapeBuilder builder;
    const Outline arm = roundedRect({0.0f, 0.29f}, {0.13f, 0.17f}, 0.04f);
    const Outline sleeve = roundedRect({0.0f, 0.12f}, {0.16f, 0.055f}, 0.03f);
    const Outline hand = roundedRect({0.0f, -0.08f}, {0.25f, 0.2f}, 0.11f);
    const std::array<Outline, 4> knuckles = {
        roundedRect({-0.18f, -0.29f}, {0.066f, 0.11f}, 0.066f),
        roundedRect({-0.06f, -0.32f}, {0.066f, 0.115f}, 0.066f),
        roundedRect({0.06f, -0.315f}, {0.066f, 0.115f}, 0.066f),
        roundedRect({0.18f, -0.28f}, {0.066f, 0.11f}, 0.066f),
    };
    // The factor side mirrors each streak: 0.25 gives bars at x = -0.25 and 0.25. They come first
    // so that the arm and hand would cover them wherever they meet.
    for (const float side : {-1.0f, 1.0f}) {
        drawStreak(builder, {side * 0.25f, 0.2f}, {side * 0.25f, 0.42f}, 0.026f);
        drawStreak(builder, {side * 0.36f, 0.08f}, {side * 0.36f, 0.28f}, 0.024f);
        drawStreak(builder, {side * 0.31f, -0.36f}, {side * 0.41f, -0.43f}, 0.02f);
    }
    for (const Outline* piece :
         {&arm, &sleeve, &hand, &knuckles[0], &knuckles[1], &knuckles[2], &knuckles[3]}) {
        builder.fill(offset(*piece, kRim), kRimShade);
    }
    builder.fill(arm, 0.84f);
    for (const Outline& knuckle : knuckles) {
        drawSeparated(builder, knuckle, 1.0f);
    }
    // Unlike in drawFist, the hand is filled after the knuckles and hides their upper ends: the
    // first knuckle reaches up to -0.18, while the hand goes down to -0.28.
    builder.fill(hand, 1.0f);
    // Last of the large faces, because it covers the joint at y = 0.12 where the arm begins and
    // the hand ends.
    builder.fill(sleeve, 0.72f);
    // Tendon lines on the back of the hand point the way the blow goes.
    for (const float x : {-0.12f, 0.0f, 0.12f}) {
        builder.fill(capsule({x, 0.0f}, {x, -0.16f}, 0.012f), kCrease);
    }
    return std::move(builder).build();
}

Shape makeBlockKick() {
    ShapeBuilder builder;
    const Outline boot = {{-0.3f, -0.24f},  {0.3f, -0.24f},  {0.36f, -0.23f}, {0.4f, -0.2f},  {0.42f, -0.15f},
                          {0.41f, -0.1f},   {0.37f, -0.06f}, {0.28f, -0.03f}, {0.16f, 0.0f},  {0.08f, 0.04f},
                          {0.05f, 0.1f},    {0.05f, 0.38f},  {-0.27f, 0.38f}, {-0.28f, 0.1f}, {-0.3f, -0.05f},
                          {-0.32f, -0.15f}, {-0.32f, -0.21f}};
    const Outline sole = roundedRect({0.05f, -0.265f}, {0.39f, 0.045f}, 0.04f);
    const Outline heel = roundedRect({-0.24f, -0.29f}, {0.1f, 0.06f}, 0.03f);
    const Outline collar = roundedRect({-0.11f, 0.38f}, {0.19f, 0.05f}, 0.035f);

    // The streaks must be drawn before setPlacement, or they would be shrunk and shifted along
    // with the boot.
    drawStreak(builder, {-0.43f, 0.08f}, {-0.34f, 0.1f}, 0.022f);
    drawStreak(builder, {-0.44f, -0.05f}, {-0.31f, -0.02f}, 0.022f);
    drawStreak(builder, {-0.42f, -0.18f}, {-0.33f, -0.16f}, 0.022f);

    builder.setPlacement({0.04f, 0.02f}, 0.84f, 0.26f);
    for (const Outline* piece : {&boot, &sole, &heel, &collar}) {
        // Dividing by the placement's scale cancels it: 0.035 / 0.84 is about 0.0417, which
        // shrinks back to 0.035 on the icon.
        builder.fill(offset(*piece, kRim / 0.84f), kRimShade);
    }
    builder.fill(boot, 1.0f);
    builder.fill(ellipse({0.31f, -0.14f}, {0.085f, 0.065f}), 0.86f);
    // Sole and heel overlap and share one shade, so they read as a single dark piece that covers
    // the boot's lower edge at y = -0.24.
    builder.fill(sole, 0.55f);
    builder.fill(heel, 0.55f);
    builder.fill(collar, 0.84f);
    for (const float y : {0.28f, 0.18f, 0.08f}) {
        // Each stroke falls from left to right, for example from y = 0.30 to 0.265 for the top
        // one. Its right end, 0.02 + 0.018 = 0.038, stays inside the boot's front edge at x =
        // 0.05.
        builder.fill(capsule({-0.07f, y + 0.02f}, {0.02f, y - 0.015f}, 0.018f), 0.62f);
    }
    return std::move(builder).build();
}

Shape makeBlockHeart() {
    ShapeBuilder builder;
    const Outline body = heart({0.0f, 0.0f}, 0.84f);
    builder.fill(offset(body, kRim), kRimShade);
    builder.fill(body, 0.76f);
    // The lighter copy is smaller and pushed up and to the left, so the darker body shows widest
    // at the lower right, like a shadow.
    builder.fill(moved(scaled(body, glm::vec2(0.84f), {0.0f, 0.02f}), {-0.02f, 0.03f}), 0.92f);
    builder.fill(ellipse({-0.19f, 0.17f}, {0.08f, 0.045f}, 0.7f), 1.0f);
    return std::move(builder).build();
}

Shape makeBlockBonus() {
    ShapeBuilder builder;
    builder.fill(star({0, 0}, 0.47f, 0.41f, 18, 0.0f), kRimShade);
    // The disc is smaller than the star's inner radius, so the dark edge is unbroken: 0.025 wide
    // in the notches (0.41 - 0.385) and 0.085 at the tips.
    builder.fill(circle({0, 0}, 0.385f, 36), 1.0f);
    builder.band(circle({0, 0}, 0.335f, 36), circle({0, 0}, 0.305f, 36), 0.8f);
    return std::move(builder).build();
}

Shape makeBlockFrame() {
    ShapeBuilder builder;
    builder.fill(roundedRect({0, 0}, glm::vec2(0.46f), 0.13f, 6), 0.72f);
    // Raising the lighter face by 0.02 makes the darker edge uneven: 0.02 at the top, 0.03 at the
    // sides and 0.06 at the bottom, which reads as thickness below.
    builder.fill(roundedRect({0.0f, 0.02f}, {0.43f, 0.42f}, 0.11f, 6), 1.0f);
    return std::move(builder).build();
}

Shape makeBlockFrameRound() {
    ShapeBuilder builder;
    builder.fill(circle({0, 0}, 0.46f, 40), 0.72f);
    // The same raised look as the square frame: the edge is 0.015 at the top and 0.055 at the
    // bottom.
    builder.fill(circle({0.0f, 0.02f}, 0.425f, 40), 1.0f);
    return std::move(builder).build();
}

Shape makeBlockGlow() {
    ShapeBuilder builder;
    constexpr int kSteps = 6;
    constexpr float kInner = 0.52f;
    // Scaled copies keep each corner of one loop on the same ray as its match on the next, so the
    // alpha falls steadily along every ray instead of rippling across the bands.
    const Outline edge = roundedRect({0, 0}, glm::vec2(0.5f), 0.2f, 6);
    // Maps t = 0 to the solid core at scale 0.52 and t = 1 to the full edge; t = 0.5 gives scale
    // 0.76, a half-size of 0.38.
    auto loop = [&](float t) { return scaled(edge, glm::vec2(kInner + (1.0f - kInner) * t)); };
    // Squared falloff: 1 at the core, 0.25 halfway and 0 at the edge, so the glow ends without a
    // visible border.
    auto alpha = [](float t) { return (1.0f - t) * (1.0f - t); };
    builder.fill(loop(0.0f), glm::vec4(1.0f));
    for (int step = 0; step < kSteps; ++step) {
        const float inner = static_cast<float>(step) / kSteps;
        const float outer = static_cast<float>(step + 1) / kSteps;
        // Each band starts with the loop and alpha on which the previous one ended, and the first
        // starts at the core's alpha of 1, so no step shows between them.
        builder.band(loop(outer), loop(inner), glm::vec4(1.0f, 1.0f, 1.0f, alpha(outer)),
                     glm::vec4(1.0f, 1.0f, 1.0f, alpha(inner)));
    }
    return std::move(builder).build();
}

Shape makeBlockOutline() {
    ShapeBuilder builder;
    drawSquareRing(builder, 0.49f, 0.42f, 0.14f, 0.08f, 1.0f);
    return std::move(builder).build();
}

Shape makeBlockOutlineCircle() {
    ShapeBuilder builder;
    // Ring width 0.49 - 0.42 = 0.07, the same as the square outline; both circles have 40 points
    // to match each other.
    builder.band(circle({0, 0}, 0.49f, 40), circle({0, 0}, 0.42f, 40), 1.0f);
    return std::move(builder).build();
}

Shape makeBlockTile() {
    ShapeBuilder builder;
    builder.fill(roundedRect({0, 0}, glm::vec2(0.47f), 0.1f, 6), 0.86f);
    // Lowered by 0.015, the reverse of the frame: the darker edge is 0.05 at the top and 0.02 at
    // the bottom, so the tile looks sunken.
    builder.fill(roundedRect({0.0f, -0.015f}, {0.44f, 0.435f}, 0.085f, 6), 1.0f);
    return std::move(builder).build();
}

Shape makeBlocker() {
    ShapeBuilder builder;
    builder.fill(roundedRect({0, 0}, glm::vec2(0.47f), 0.09f, 6), 0.42f);
    builder.fill(roundedRect({0.0f, 0.01f}, {0.43f, 0.42f}, 0.07f, 6), 0.62f);
    for (const glm::vec2 corner : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(-1, -1), glm::vec2(1, -1)}) {
        builder.fill(circle(corner * 0.35f, 0.035f, 12), 0.42f);
        // A smaller, lighter disc set 0.008 higher leaves a dark crescent below, which makes the
        // dot look raised.
        builder.fill(circle(corner * 0.35f + glm::vec2(0.0f, 0.008f), 0.026f, 12), 0.82f);
    }
    // The shackle is one closed loop: up the right leg, over the outer arc from right to left,
    // across the left foot, and back along the inner arc.
    Outline shackle = {{0.155f, 0.02f}};
    for (int i = 0; i <= 12; ++i) {
        const float angle = 3.14159265f * static_cast<float>(i) / 12.0f;
        shackle.push_back(glm::vec2(0.0f, 0.08f) + 0.155f * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    shackle.push_back({-0.155f, 0.02f});
    shackle.push_back({-0.085f, 0.02f});
    // Counts down so that the inner arc runs from left to right. Counting up would make the
    // outline cross itself.
    for (int i = 12; i >= 0; --i) {
        const float angle = 3.14159265f * static_cast<float>(i) / 12.0f;
        shackle.push_back(glm::vec2(0.0f, 0.08f) + 0.085f * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    shackle.push_back({0.085f, 0.02f});
    const Outline body = roundedRect({0.0f, -0.1f}, {0.21f, 0.16f}, 0.05f);
    builder.fill(offset(shackle, 0.025f), 0.25f);
    builder.fill(shackle, 0.85f);
    // The body follows the shackle and hides its feet, which end at y = 0.02 while the body's top
    // is at 0.06.
    builder.fill(offset(body, 0.025f), 0.25f);
    builder.fill(body, 0.97f);
    builder.fill(roundedRect({0.0f, -0.2f}, {0.19f, 0.045f}, 0.035f), 0.85f);
    builder.fill(circle({0.0f, -0.07f}, 0.04f, 14), 0.22f);
    // The slot starts at y = -0.08, above the circle's lowest point of -0.11, so the two join into
    // one keyhole. Both come after the lower strip, which would otherwise cover the slot's end.
    builder.fill(
        std::vector<glm::vec2>{{-0.022f, -0.08f}, {0.022f, -0.08f}, {0.035f, -0.17f}, {-0.035f, -0.17f}},
        0.22f);
    return std::move(builder).build();
}

Shape makeCover() {
    ShapeBuilder builder;
    builder.fill(roundedRect({0, 0}, glm::vec2(0.48f), 0.06f, 4), 0.5f);
    builder.fill(roundedRect({0, 0}, glm::vec2(0.45f), 0.045f, 4), 0.74f);
    constexpr float kPlanks[] = {0.92f, 1.0f, 0.88f};
    for (int plank = 0; plank < 3; ++plank) {
        // Plank centres are -0.24, 0 and 0.24. With a half-height of 0.105, a gap of 0.03 is left
        // between planks, where the panel shows through.
        const float y = -0.24f + 0.24f * static_cast<float>(plank);
        builder.fill(roundedRect({0.0f, y}, {0.35f, 0.105f}, 0.02f, 3), kPlanks[plank]);
        // The lines take their shade from their own plank, so they stay equally faint on all
        // three: 0.92 gives 0.782.
        builder.fill(capsule({-0.3f, y + 0.05f}, {-0.1f, y + 0.05f}, 0.006f, 2), kPlanks[plank] * 0.85f);
        builder.fill(capsule({0.05f, y - 0.04f}, {0.28f, y - 0.04f}, 0.006f, 2), kPlanks[plank] * 0.85f);
    }
    const Outline brace = capsule({-0.33f, -0.33f}, {0.33f, 0.33f}, 0.055f, 2);
    builder.fill(offset(brace, 0.018f), 0.5f);
    builder.fill(brace, 0.8f);
    for (const glm::vec2 corner : {glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(-1, -1), glm::vec2(1, -1)}) {
        // At 0.405 the dots sit on the border between the plank ends at 0.35 and the panel's edge
        // at 0.45.
        builder.fill(circle(corner * 0.405f, 0.024f, 10), 0.4f);
    }
    return std::move(builder).build();
}

Shape makeCoverCracks() {
    ShapeBuilder builder;
    // The order matters to the loop below: the first four are main cracks from the common centre,
    // the rest are branches. Each branch begins exactly on the third point of a main crack, so
    // moving that point means moving the branch as well.
    const std::vector<std::vector<glm::vec2>> cracks = {
        {{0.03f, 0.02f}, {0.12f, 0.1f}, {0.16f, 0.22f}, {0.27f, 0.3f}, {0.33f, 0.44f}},
        {{0.03f, 0.02f}, {-0.1f, 0.08f}, {-0.18f, 0.04f}, {-0.3f, 0.12f}, {-0.44f, 0.1f}},
        {{0.03f, 0.02f}, {0.0f, -0.12f}, {-0.09f, -0.2f}, {-0.1f, -0.33f}, {-0.2f, -0.43f}},
        {{0.03f, 0.02f}, {0.16f, -0.06f}, {0.26f, -0.04f}, {0.33f, -0.15f}, {0.45f, -0.2f}},
        {{0.16f, 0.22f}, {0.05f, 0.3f}, {0.02f, 0.4f}},
        {{-0.18f, 0.04f}, {-0.24f, -0.08f}, {-0.34f, -0.12f}},
        {{0.26f, -0.04f}, {0.3f, 0.06f}, {0.4f, 0.08f}},
        {{-0.09f, -0.2f}, {0.04f, -0.28f}, {0.08f, -0.38f}},
    };
    for (size_t i = 0; i < cracks.size(); ++i) {
        // Main cracks start wider than branches, and both narrow to 0.006 at the tip.
        const float width = i < 4 ? 0.045f : 0.026f;
        builder.fill(taperedStroke(cracks[i], width, 0.006f), 1.0f);
    }
    // Covers the point where the four wide ends meet, turning it into a small impact mark.
    builder.fill(star({0.03f, 0.02f}, 0.07f, 0.03f, 5, 0.3f), 1.0f);
    return std::move(builder).build();
}

} // namespace app::art
