#pragma once

#include "engine/Audio.hpp"
#include "engine/Render.hpp"
#include "engine/Runtime.hpp"

#include <string_view>
#include <vector>

namespace Vrelmont {

// Picks one colour theme at random for each scene and paints the sky and the buildings with it.
// The materials are shared, so every object that uses them changes at once.
class VrelThemeManager : public engine::Component {
public:
    struct Theme {
        engine::Color skyColorBottom;
        engine::Color skyColorTop;
        engine::Color buildingColor;
        engine::AudioClip music; // looped while the theme is on; empty: no music
    };

    static constexpr std::string_view skyBottomProperty = "_Color1";
    static constexpr std::string_view skyTopProperty = "_Color2";
    static constexpr std::string_view buildingProperty = "_RimColor";

    inline static engine::Ref<VrelThemeManager> Instance;

    engine::MaterialRef skyboxMaterial;
    engine::MaterialRef buildingMaterial;
    int themeIndex = 0;
    std::vector<Theme> themes;

    // Applies the theme at themeIndex, its colours and its music; an index outside themes is a
    // set-up error.
    void SetTheme();
    // Moves to the next theme, wrapping after the last; it does not apply it.
    void NextTheme();

protected:
    void awake() override;
    // Draws the theme anew for each scene load (it may repeat).
    void start() override;
};

} // namespace Vrelmont
