#pragma once

#include <array>
#include <optional>

namespace app {

// The scales the 3D view is shaded at, a share of its width and of its height.
inline constexpr std::array<float, 5> renderScales{0.6f, 0.7f, 0.8f, 0.9f, 1.0f};

// What the player chose in the settings: automatic, or one fixed scale. Kept in the preferences as
// a whole number: 0 automatic, then 1, 2, 3 for the scales 0.6, 0.8 and 1.0.
enum class RenderQuality { Auto = 0, Low = 1, Medium = 2, High = 3 };
// The fixed scale of a quality; none for automatic (and for a number no quality has).
std::optional<float> fixedScaleOf(int quality);

// Picks the render scale from the measured cost of the frames, between the smallest and the
// largest of `renderScales`. It judges the mean of a window of frames, and after each change it
// throws away what it measured before and waits a whole window again. It steps down one scale when
// that mean is over the budget. It steps up one scale only when the frame would stay under the
// budget's lower edge even if all of it grew with the pixels shaded, so that a step up is never
// followed by a step back down under the same load: the scale does not swing.
class RenderScaleController {
public:
    static constexpr int windowFrames = 30;
    // Half of a 60 Hz frame: a machine that spends less than that keeps the full scale.
    static constexpr double defaultBudgetSeconds = 1.0 / 120.0;
    // A step up is taken only below this share of the budget.
    static constexpr double upShare = 0.85;

    explicit RenderScaleController(double budgetSeconds = defaultBudgetSeconds);

    // One frame's cost (seconds); returns the scale for the frames that follow.
    float afterFrame(double frameSeconds);
    float scale() const { return renderScales[index_]; }

private:
    double budget_;
    std::size_t index_ = renderScales.size() - 1;
    double sum_ = 0;
    int frames_ = 0;
};

} // namespace app
