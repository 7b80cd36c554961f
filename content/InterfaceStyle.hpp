#pragma once

#include "engine/Math.hpp"

// The interface's palette and type sizes, in one place so the screens look of a piece.
namespace content::style {

inline constexpr engine::Color panel{0.07f, 0.09f, 0.2f, 0.78f};
inline constexpr engine::Color panelSolid{0.11f, 0.13f, 0.28f, 1};
inline constexpr engine::Color backdrop{0.02f, 0.03f, 0.08f, 0.62f};
inline constexpr engine::Color track{0.03f, 0.04f, 0.1f, 0.9f};
inline constexpr engine::Color white{1, 1, 1, 1};
inline constexpr engine::Color softWhite{0.88f, 0.91f, 1, 1};
inline constexpr engine::Color gold{1, 0.8f, 0.22f, 1};
inline constexpr engine::Color health{0.36f, 0.9f, 0.42f, 1};
inline constexpr engine::Color healthFlash{1, 0.93f, 0.55f, 1};
inline constexpr engine::Color enemyHealth{1, 0.36f, 0.33f, 1};
inline constexpr engine::Color charge{1, 0.58f, 0.14f, 1};
inline constexpr engine::Color barFrame{0.88f, 0.91f, 1, 0.9f};
inline constexpr engine::Color barTrack{0.12f, 0.14f, 0.3f, 1};
inline constexpr engine::Color barTick{0.02f, 0.03f, 0.08f, 0.35f};
inline constexpr engine::Color go{0.27f, 0.8f, 0.38f, 1};
inline constexpr engine::Color retry{1, 0.47f, 0.2f, 1};
inline constexpr engine::Color danger{0.92f, 0.16f, 0.2f, 1};
inline constexpr engine::Color switchOff{0.3f, 0.33f, 0.45f, 1};
inline constexpr engine::Color iconPlain{0.78f, 0.8f, 0.9f, 1};
inline constexpr engine::Color iconCurrent{1, 0.8f, 0.22f, 1};
inline constexpr engine::Color iconComplete{0.36f, 0.9f, 0.42f, 1};
inline constexpr engine::Color clear{1, 1, 1, 0};

// Distance kept from the screen's edges (the top one clears a notch).
inline constexpr float margin = 40;
inline constexpr float topMargin = 64;

inline constexpr float titleSize = 96;
inline constexpr float headingSize = 64;
inline constexpr float labelSize = 48;
inline constexpr float smallSize = 38;

// How far the keyboard's focus rim stands out around a control.
inline constexpr float focusRim = 12;

} // namespace content::style
