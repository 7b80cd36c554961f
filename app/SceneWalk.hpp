#pragma once

#include "engine/Camera.hpp"
#include "engine/Render.hpp"
#include "engine/Ui.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class Runtime;
class Object;
} // namespace engine

namespace app {

// What one frame draws, gathered in a single walk over the scene tree: every active object once,
// its world matrix computed from its parent's, its drawing components sorted into lists. Screen
// canvases are noted but their trees are left to the interface pass. A canvas that hangs below an
// object doing something in the world (a label on a block), or interface art with no canvas at
// all, is drawn in the world instead: it is noted with the matrix of its root, and one canvas
// unit is one unit of that root's local space.
class SceneWalk {
public:
    struct Placed {
        glm::mat4 world;
        int layer;
        std::uint32_t order; // walk order: parents before children, earlier siblings first
    };
    template <class T> struct Item : Placed { const T* component; };
    struct ParticleItem : Placed {
        engine::ParticleEffect* component;
    };
    struct WorldUiRoot : Placed {
        const engine::Object* object;
        int sortingOrder;
    };
    struct ScreenCanvas {
        const engine::Canvas* canvas;
        const engine::Object* object;
        std::uint32_t order;
    };

    void collect(const engine::Runtime& runtime);

    std::vector<const engine::Camera*> cameras; // enabled cameras, in drawing (depth) order
    std::vector<Item<engine::MeshRenderer>> meshes;
    std::vector<Item<engine::SpriteRenderer>> sprites;
    std::vector<Item<engine::SpriteMask>> masks;
    std::vector<Item<engine::Polyline>> polylines;
    std::vector<Item<engine::TextMesh>> textMeshes;
    std::vector<ParticleItem> particles;
    std::vector<WorldUiRoot> worldUi;
    std::vector<ScreenCanvas> canvases; // in drawing order

    std::size_t objectsVisited() const { return visited_; }

private:
    void clear();
    void visit(const engine::Object& object, const glm::mat4& parentWorld, bool insideUi, bool inWorld);

    std::uint32_t order_ = 0;
    std::size_t visited_ = 0;
};

// Whether an object takes part in interface layout (it has a rectangle or draws interface art).
bool isInterfaceElement(const engine::Object& object);

} // namespace app
