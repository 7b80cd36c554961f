/*
 * Draws three weapon icons as stacks of grey layers. Each function models its weapon upright
 * around x = 0 and lets the builder's placement tilt it, so the placement must be set before the
 * first fill. Later fills cover earlier ones, so the order is fixed: the widened rims first, then
 * the faces, then the shading and details.
 */
#include "app/art/WeaponIcons.hpp"

#include <algorithm>
#include <cmath>

#include "app/art/ShapeBuilder.hpp"

namespace app::art {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRim = 0.026f;
constexpr float kRimShade = 0.6f;

// The half of an outline to the right of x = 0, its cut a straight edge (for a darker face, as if
// lit from the left).
Outline rightHalf(const Outline& outline) {
    // Points left of the axis slide level onto x = 0 and keep their height, while the others stay
    // where they are.
    Outline clamped;
    for (const glm::vec2& p : outline)
        clamped.push_back({std::max(p.x, 0.0f), p.y});
    Outline half;
    const size_t n = clamped.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 before = clamped[(i + n - 1) % n];
        const glm::vec2 after = clamped[(i + 1) % n];
        // Drops the inner points of a run along the cut and keeps its two ends. The exact
        // comparison works because std::max returned precisely 0. An outline wholly left of the
        // axis comes back empty.
        if (clamped[i].x == 0.0f && before.x == 0.0f && after.x == 0.0f)
            continue;
        half.push_back(clamped[i]);
    }
    return half;
}

} // namespace

// The body is listed counter-clockwise: up the right side, over the barrel's end and down the
// left. A turn of -45 degrees then tips the barrel towards the upper right.
Shape makeUiBat() {
    ShapeBuilder builder;
    builder.setPlacement({0.02f, -0.02f}, 1.0f, -kPi * 0.25f);
    // Thin at the grip, swelling into a barrel with a rounded end.
    Outline body = {{-0.03f, -0.36f}, {0.03f, -0.36f}, {0.045f, -0.08f}, {0.09f, 0.3f}};
    // Eleven points make a half circle of radius 0.09 around (0, 0.36), from (0.09, 0.36) over the
    // top at (0, 0.45) to (-0.09, 0.36).
    for (int i = 0; i <= 10; ++i) {
        const float angle = kPi * static_cast<float>(i) / 10.0f;
        body.push_back({0.09f * std::cos(angle), 0.36f + 0.09f * std::sin(angle)});
    }
    body.push_back({-0.09f, 0.3f});
    body.push_back({-0.045f, -0.08f});
    const Outline knob = ellipse({0.0f, -0.4f}, {0.07f, 0.035f});
    const Outline tape = roundedRect({0.0f, -0.25f}, {0.036f, 0.09f}, 0.02f);
    // Both rims go down before either face, otherwise the knob's rim would draw a line across the
    // grip.
    builder.fill(offset(body, kRim), kRimShade);
    builder.fill(offset(knob, kRim), kRimShade);
    builder.fill(body, 1.0f);
    builder.fill(rightHalf(body), 0.82f);
    builder.fill(tape, 0.62f);
    builder.fill(knob, 0.9f);
    return std::move(builder).build();
}

Shape makeUiBottle() {
    ShapeBuilder builder;
    builder.setPlacement({0.0f, 0.0f}, 1.0f, -kPi * 0.12f);
    const Outline body = roundedRect({0.0f, -0.13f}, {0.14f, 0.26f}, 0.08f);
    const Outline neck = {{-0.14f, 0.06f}, {0.14f, 0.06f},  {0.05f, 0.22f},
                          {0.05f, 0.36f},  {-0.05f, 0.36f}, {-0.05f, 0.22f}};
    const Outline cap = roundedRect({0.0f, 0.39f}, {0.062f, 0.04f}, 0.02f);
    // With all rims underneath, the faces of body, neck and cap join without a dark line between
    // them.
    for (const Outline* piece : {&body, &neck, &cap})
        builder.fill(offset(*piece, kRim), kRimShade);
    builder.fill(body, 1.0f);
    builder.fill(neck, 1.0f);
    builder.fill(rightHalf(body), 0.84f);
    // This band comes after the darker half, so it keeps one shade across its width; the highlight
    // that follows runs over it.
    builder.fill(roundedRect({0.0f, -0.12f}, {0.14f, 0.09f}, 0.02f), 0.66f);
    builder.fill(capsule({-0.075f, -0.3f}, {-0.075f, 0.02f}, 0.018f, 3), 0.95f);
    builder.fill(cap, 0.72f);
    return std::move(builder).build();
}

Shape makeUiPipe() {
    ShapeBuilder builder;
    builder.setPlacement({0.0f, 0.0f}, 1.0f, -kPi * 0.25f);
    const Outline tube = capsule({0.0f, -0.4f}, {0.0f, 0.4f}, 0.055f, 4);
    const Outline upperJoint = roundedRect({0.0f, 0.28f}, {0.078f, 0.045f}, 0.02f);
    const Outline lowerJoint = roundedRect({0.0f, -0.28f}, {0.078f, 0.045f}, 0.02f);
    for (const Outline* piece : {&tube, &upperJoint, &lowerJoint})
        builder.fill(offset(*piece, kRim), kRimShade);
    builder.fill(tube, 0.92f);
    builder.fill(rightHalf(tube), 0.76f);
    builder.fill(capsule({-0.022f, -0.36f}, {-0.022f, 0.36f}, 0.012f, 3), 1.0f);
    // The joints come after the tube's highlight and so interrupt it, which makes them look
    // raised.
    for (const Outline* joint : {&upperJoint, &lowerJoint}) {
        builder.fill(*joint, 0.84f);
        builder.fill(rightHalf(*joint), 0.7f);
    }
    return std::move(builder).build();
}

} // namespace app::art
