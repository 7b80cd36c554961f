#pragma once

#include "engine/Render.hpp"
#include "engine/Runtime.hpp"

#include <vector>

namespace Vrelmont {

// Dresses up to three meshes of a character in colours drawn from per-mesh palettes when the
// character starts ("_Color1".."_Color3").
class VrelRandomColor : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> mesh1;
    std::vector<engine::Color> colors1;
    engine::Ref<engine::MeshRenderer> mesh2;
    std::vector<engine::Color> colors2;
    engine::Ref<engine::MeshRenderer> mesh3;
    std::vector<engine::Color> colors3;

    void SetRandomColor();

protected:
    void start() override;
};

} // namespace Vrelmont
