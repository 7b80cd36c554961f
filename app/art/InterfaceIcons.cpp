/*
 * Draws the interface icons, particles and application icon as filled outlines, mostly inside a
 * square running from -0.5 to 0.5. Each maker owns a local ShapeBuilder, adds its pieces from back
 * to front and gives the builder up by moving it into build(), so no maker depends on another
 * having run. Borders are made by filling an outline grown by offset() in a darker shade before
 * the outline itself. Placement and tint are builder state, so they are set just before the pieces
 * they are meant for.
 */
#include "app/art/InterfaceIcons.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "app/art/BlockIcons.hpp"
#include "app/art/ShapeBuilder.hpp"

namespace app::art {
namespace {

constexpr float kPi = 3.14159265f;
// Border width as a fraction of the unit square, so 0.032 is about 3% of an icon's size.
constexpr float kRim = 0.032f;
constexpr float kRimShade = 0.6f;

const Outline& checkMark() {
    // Built on the first call and then shared by two icons, so the returned reference stays valid.
    // The points run clockwise, which offset() accepts because it finds the outward side from the
    // sign of the area.
    static const Outline mark = {{-0.36f, 0.03f}, {-0.24f, 0.15f}, {-0.1f, 0.01f},
                                 {0.23f, 0.35f},  {0.35f, 0.23f},  {-0.1f, -0.23f}};
    return mark;
}

void drawSkull(ShapeBuilder& builder) {
    const Outline cranium = circle({0.0f, 0.07f}, 0.33f, 28);
    const Outline jaw = roundedRect({0.0f, -0.22f}, {0.19f, 0.13f}, 0.07f);
    // Both borders go down before either fill. Cranium and jaw overlap between y = -0.26 and y =
    // -0.09, so a jaw border drawn after the cranium would leave a dark line across the face.
    builder.fill(offset(cranium, kRim), kRimShade);
    builder.fill(offset(jaw, kRim), kRimShade);
    builder.fill(cranium, 1.0f);
    builder.fill(jaw, 1.0f);
    for (const float side : {-1.0f, 1.0f}) {
        // The sign of side flips the tilt along with the position, which keeps the two sockets
        // mirror images.
        builder.fill(ellipse({side * 0.125f, 0.02f}, {0.09f, 0.085f}, side * 0.3f, 20), 0.15f);
    }
    builder.triangle({-0.04f, -0.145f}, {0.04f, -0.145f}, {0.0f, -0.07f}, 0.15f);
    builder.fill(capsule({-0.13f, -0.22f}, {0.13f, -0.22f}, 0.012f, 2), 0.35f);
    for (const float x : {-0.075f, 0.0f, 0.075f}) {
        builder.fill(capsule({x, -0.225f}, {x, -0.32f}, 0.012f, 2), 0.35f);
    }
}

} // namespace

Shape makeUiPanel() {
    ShapeBuilder builder;
    builder.fill(roundedRect({0, 0}, glm::vec2(0.5f), 0.12f, 6), 0.8f);
    // The face sits slightly high inside the body: it ends at y = 0.493 above and -0.477 below,
    // leaving an edge of 0.007 at the top and 0.023 at the bottom, like a thicker lower lip.
    builder.fill(roundedRect({0.0f, 0.008f}, {0.48f, 0.485f}, 0.11f, 6), 1.0f);
    return std::move(builder).build();
}

Shape makeUiBar() {
    ShapeBuilder builder;
    builder.fill(roundedRect({0, 0}, glm::vec2(0.5f), 0.08f, 3), 0.82f);
    builder.fill(roundedRect({0.0f, 0.12f}, {0.46f, 0.22f}, 0.06f, 3), 1.0f);
    return std::move(builder).build();
}

Shape makeUiCircle() {
    ShapeBuilder builder;
    builder.fill(circle({0, 0}, 0.5f, 48), 1.0f);
    return std::move(builder).build();
}

Shape makeUiStar() {
    ShapeBuilder builder;
    const Outline outline = star({0, 0}, 0.42f, 0.18f, 5, kPi * 0.5f);
    // The tips are sharp enough to hit the mitre limit in offset(), so they grow by 2.5 * 0.032 =
    // 0.08 and the border ends at 0.42 + 0.08 = 0.5, just at the edge of the square.
    builder.fill(offset(outline, kRim), kRimShade);
    // Each arm is split along its ridge into a lit and a shaded facet.
    for (size_t tip = 0; tip < outline.size(); tip += 2) {
        // Even indices are tips and odd ones are notches. Tip 0 wraps back to notch 9, while tip +
        // 1 needs no wrap because the last tip is 8 of 10 points.
        const glm::vec2 before = outline[(tip + outline.size() - 1) % outline.size()];
        const glm::vec2 after = outline[tip + 1];
        builder.triangle({0, 0}, before, outline[tip], 0.82f);
        builder.triangle({0, 0}, outline[tip], after, 1.0f);
    }
    return std::move(builder).build();
}

Shape makeUiCheck() {
    ShapeBuilder builder;
    builder.fill(offset(checkMark(), kRim), kRimShade);
    builder.fill(checkMark(), 1.0f);
    return std::move(builder).build();
}

Shape makeUiGear() {
    ShapeBuilder builder;
    const Outline teeth = gear({0, 0}, 0.47f, 0.37f, 8);
    Outline hole;
    for (const glm::vec2& point : teeth) {
        // Each hole point lies in the same direction as its tooth point, giving band() two
        // outlines of 32 points that pair up. A plain circle would have evenly spaced points that
        // drift away from the uneven tooth corners.
        hole.push_back(glm::normalize(point) * 0.15f);
    }
    builder.band(teeth, hole, 1.0f);
    builder.band(circle({0, 0}, 0.25f, 32), circle({0, 0}, 0.15f, 32), 0.8f);
    return std::move(builder).build();
}

Shape makeUiPointer() {
    ShapeBuilder builder;
    const Outline index = roundedRect({-0.06f, 0.2f}, {0.075f, 0.25f}, 0.075f);
    const Outline palm = roundedRect({0.04f, -0.17f}, {0.22f, 0.2f}, 0.1f);
    const std::array<Outline, 3> curled = {
        roundedRect({0.065f, 0.02f}, {0.05f, 0.08f}, 0.045f),
        roundedRect({0.16f, 0.0f}, {0.05f, 0.075f}, 0.045f),
        roundedRect({0.245f, -0.04f}, {0.045f, 0.07f}, 0.04f),
    };
    const Outline thumb = capsule({-0.1f, -0.17f}, {-0.3f, -0.01f}, 0.065f);
    const Outline cuff = roundedRect({0.05f, -0.4f}, {0.2f, 0.06f}, 0.03f);
    // All seven borders come first so that they show only around the silhouette of the whole hand
    // and not between overlapping pieces.
    for (const Outline* piece : {&index, &palm, &curled[0], &curled[1], &curled[2], &thumb, &cuff}) {
        builder.fill(offset(*piece, kRim), kRimShade);
    }
    builder.fill(palm, 1.0f);
    for (const Outline& finger : curled) {
        // The palm has just covered the inner borders, so each curled finger gets a thinner one of
        // its own to stand out from it. The thumb is treated the same way, but the index finger is
        // filled without one and merges with the palm.
        builder.fill(offset(finger, 0.014f), kRimShade);
        builder.fill(finger, 0.95f);
    }
    builder.fill(offset(thumb, 0.014f), kRimShade);
    builder.fill(thumb, 1.0f);
    builder.fill(index, 1.0f);
    builder.fill(roundedRect({-0.06f, 0.37f}, {0.042f, 0.05f}, 0.035f), 0.86f);
    builder.fill(capsule({-0.1f, 0.16f}, {-0.02f, 0.16f}, 0.01f, 2), 0.72f);
    builder.fill(cuff, 0.78f);
    return std::move(builder).build();
}

Shape makeUiCoin() {
    ShapeBuilder builder;
    builder.fill(circle({0, 0}, 0.47f, 32), 0.66f);
    builder.fill(circle({0.0f, 0.01f}, 0.42f, 32), 1.0f);
    builder.band(circle({0, 0}, 0.34f, 32), circle({0, 0}, 0.3f, 32), 0.8f);
    builder.fill(star({0, 0}, 0.17f, 0.075f, 5, kPi * 0.5f), 0.82f);
    return std::move(builder).build();
}

Shape makeUiSword() {
    ShapeBuilder builder;
    // The sword is described upright along +Y, and this placement tilts borders and fills together
    // by 45 degrees.
    builder.setPlacement({0.02f, -0.02f}, 1.0f, -kPi * 0.25f);
    const Outline blade = {
        {-0.055f, -0.1f}, {0.055f, -0.1f}, {0.055f, 0.42f}, {0.0f, 0.53f}, {-0.055f, 0.42f}};
    const Outline guard = roundedRect({0.0f, -0.13f}, {0.19f, 0.035f}, 0.03f);
    const Outline grip = roundedRect({0.0f, -0.27f}, {0.035f, 0.11f}, 0.02f);
    const Outline pommel = circle({0.0f, -0.41f}, 0.055f, 16);
    for (const Outline* piece : {&blade, &guard, &grip, &pommel}) {
        builder.fill(offset(*piece, kRim * 0.8f), kRimShade);
    }
    builder.fill(blade, 1.0f);
    // Darkens the half of the blade to the right of x = 0, so the centre line reads as a ridge.
    builder.fill(std::vector<glm::vec2>{{0.0f, -0.1f}, {0.055f, -0.1f}, {0.055f, 0.42f}, {0.0f, 0.53f}},
                 0.8f);
    builder.fill(grip, 0.7f);
    // Guard and pommel follow the grip because they overlap its ends: the grip spans -0.38 to
    // -0.16, the guard starts at -0.165 and the pommel reaches -0.355.
    builder.fill(guard, 0.9f);
    builder.fill(pommel, 0.9f);
    return std::move(builder).build();
}

Shape makeUiSkull() {
    ShapeBuilder builder;
    drawSkull(builder);
    return std::move(builder).build();
}

Shape makeUiProgressComplete() {
    ShapeBuilder builder;
    builder.fill(circle({0, 0}, 0.47f, 36), kRimShade);
    builder.fill(circle({0, 0}, 0.42f, 36), 1.0f);
    // Set after the discs so that only the check mark shrinks.
    builder.setPlacement({0.0f, 0.0f}, 0.62f);
    builder.fill(checkMark(), 0.25f);
    return std::move(builder).build();
}

Shape makeUiProgressCurrent() {
    ShapeBuilder builder;
    // The inner radius of 0.4 equals the outer radius of the plain marker, so the ring fits around
    // it without a gap.
    builder.band(circle({0, 0}, 0.49f, 36), circle({0, 0}, 0.4f, 36), 1.0f);
    for (int tick = 0; tick < 4; ++tick) {
        const float angle = kPi * 0.5f * static_cast<float>(tick);
        const glm::vec2 along{std::cos(angle), std::sin(angle)};
        // Each tick starts inside the ring at 0.42 and points inwards to 0.33, so it overlaps the
        // ring and has no visible joint.
        builder.fill(capsule(along * 0.42f, along * 0.33f, 0.03f, 3), 1.0f);
    }
    return std::move(builder).build();
}

Shape makeUiProgressPlain() {
    ShapeBuilder builder;
    builder.fill(circle({0, 0}, 0.4f, 36), kRimShade);
    builder.fill(circle({0, 0}, 0.36f, 36), 1.0f);
    // Placement and tint apply to the skull alone, since the disc beneath it is already added.
    builder.setPlacement({0.0f, 0.01f}, 0.55f);
    builder.setTint({0.32f, 0.32f, 0.32f, 1.0f});
    drawSkull(builder);
    return std::move(builder).build();
}

Shape makeParticleDot() {
    ShapeBuilder builder;
    const Outline core = circle({0, 0}, 0.3f, 24);
    builder.fill(core, glm::vec4(1.0f));
    // The band reuses the core's outline as its inner edge, so the two meet without a seam. Both
    // colours are white and differ only in alpha, which lets the dot fade out without darkening.
    builder.band(circle({0, 0}, 0.5f, 24), core, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), glm::vec4(1.0f));
    return std::move(builder).build();
}

Shape makeParticleShard() {
    ShapeBuilder builder;
    builder.triangle({-0.28f, -0.44f}, {0.4f, -0.14f}, {0.1f, 0.46f}, 1.0f);
    // Shares the long edge of the first triangle, and the darker shade turns that edge into a
    // crease.
    builder.triangle({-0.28f, -0.44f}, {0.1f, 0.46f}, {-0.22f, 0.12f}, 0.76f);
    return std::move(builder).build();
}

Shape makeAppIcon() {
    ShapeBuilder builder;
    builder.fill(roundedRect({0, 0}, glm::vec2(0.5f), 0.2f, 8), glm::vec4(0.1f, 0.12f, 0.3f, 1.0f));
    builder.fill(roundedRect({0.0f, 0.07f}, {0.47f, 0.42f}, 0.18f, 8), glm::vec4(0.17f, 0.22f, 0.5f, 1.0f));

    const glm::vec4 blue{0.25f, 0.55f, 1.0f, 1.0f};
    const glm::vec4 yellow{1.0f, 0.8f, 0.2f, 1.0f};
    const glm::vec4 red{1.0f, 0.3f, 0.35f, 1.0f};
    const glm::vec4 green{0.35f, 0.85f, 0.4f, 1.0f};
    const std::array<std::array<glm::vec4, 4>, 2> board = {
        {{blue, yellow, red, green}, {blue, blue, green, yellow}}};
    for (size_t row = 0; row < board.size(); ++row) {
        for (size_t column = 0; column < board[row].size(); ++column) {
            // Columns land at x = -0.33, -0.11, 0.11 and 0.33, rows at y = -0.16 and -0.36. The
            // chain below repeats three of these centres as literals, so a change to the grid or
            // to the blue cells must be carried over there.
            const glm::vec2 centre{-0.33f + 0.22f * static_cast<float>(column),
                                   -0.16f - 0.2f * static_cast<float>(row)};
            const glm::vec4 color = board[row][column];
            builder.fill(roundedRect(centre, glm::vec2(0.095f, 0.09f), 0.035f),
                         glm::vec4(glm::vec3(color) * 0.62f, 1.0f));
            builder.fill(roundedRect(centre + glm::vec2(0.0f, 0.008f), glm::vec2(0.08f, 0.074f), 0.028f),
                         color);
        }
    }
    // The chain being drawn through the three blue blocks.
    const glm::vec4 chain{1.0f, 1.0f, 1.0f, 0.95f};
    builder.fill(capsule({-0.33f, -0.16f}, {-0.33f, -0.36f}, 0.022f), chain);
    builder.fill(capsule({-0.33f, -0.36f}, {-0.11f, -0.36f}, 0.022f), chain);
    for (const glm::vec2 node :
         {glm::vec2(-0.33f, -0.16f), glm::vec2(-0.33f, -0.36f), glm::vec2(-0.11f, -0.36f)}) {
        builder.fill(circle(node, 0.04f, 14), chain);
    }

    builder.fill(circle({0.03f, 0.17f}, 0.3f, 32), glm::vec4(0.35f, 0.45f, 0.95f, 0.45f));
    // Comes after the board and the translucent disc, which must keep their own size and colours.
    builder.setPlacement({0.03f, 0.15f}, 0.62f, -0.12f);
    builder.setTint({1.0f, 0.8f, 0.58f, 1.0f});
    drawFist(builder);
    return std::move(builder).build();
}

} // namespace app::art
