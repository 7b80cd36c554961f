#include "runner/VrelRandomColor.hpp"

#include <memory>
#include <string>

namespace Vrelmont {

namespace {
// A figure is a tree of part renderers; the "mesh" of a slot is every part of this character that
// wears the slot renderer's material. They all change to one fresh copy of it, so other characters
// sharing the material keep their colours.
void dress(engine::Object& character, engine::MeshRenderer& mesh, const std::vector<engine::Color>& palette,
           std::string_view property, engine::Random& random) {
    if (palette.empty())
        throw engine::SetupError("random colours of \"" + character.name + "\": a palette is empty");
    const engine::Color& chosen =
        palette[static_cast<std::size_t>(random.range(0, static_cast<int>(palette.size())))];
    engine::MaterialRef worn = mesh.sharedMaterial;
    if (!worn)
        throw engine::SetupError("random colours of \"" + character.name + "\": a mesh has no material");
    auto own = std::make_shared<engine::Material>(*worn);
    own->setColor(property, chosen);
    std::vector<engine::MeshRenderer*> parts;
    character.getAllInChildren(parts);
    for (engine::MeshRenderer* part : parts)
        if (part->sharedMaterial == worn)
            part->sharedMaterial = own;
}
} // namespace

void VrelRandomColor::start() {
    SetRandomColor();
}

void VrelRandomColor::SetRandomColor() {
    engine::Random& random = runtime().random();
    dress(object(), *mesh1, colors1, "_Color1", random);
    dress(object(), *mesh2, colors2, "_Color2", random);
    dress(object(), *mesh3, colors3, "_Color3", random);
}

} // namespace Vrelmont
