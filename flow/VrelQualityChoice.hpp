#pragma once

#include "engine/Runtime.hpp"
#include "engine/Ui.hpp"

#include <array>
#include <string_view>

namespace Vrelmont {

// The "Render quality" row of the settings popup: each tap moves to the next choice (automatic,
// then low, medium and high, then automatic again), saves it and shows its name. The front-end
// reads the saved choice every frame.
class VrelQualityChoice : public engine::Component {
public:
    static constexpr std::array<std::string_view, 4> names{"AUTO", "LOW", "MEDIUM", "HIGH"};

    engine::Ref<engine::Text> label;

    void Next();

protected:
    // Shows the saved choice; loading it is not a change, so nothing is saved.
    void awake() override;

private:
    void show(int choice);
};

} // namespace Vrelmont
