/*
 * Flattens the scene tree into per-kind draw lists by one depth-first recursion. It starts from
 * each parentless object and hands world matrices and two flags down: whether an interface root
 * lies above, and whether a world object does. Those flags decide if interface art becomes a
 * screen canvas, whose subtree is skipped, or a world root. The lists hold raw pointers into the
 * runtime's objects, so they must not outlive them.
 */
#include "app/SceneWalk.hpp"

#include "engine/Runtime.hpp"

#include <algorithm>

namespace app {

bool isInterfaceElement(const engine::Object& object) {
    return object.get<engine::UiRect>() || object.get<engine::Image>() || object.get<engine::Text>() ||
           object.get<engine::Canvas>();
}

namespace {

// Wider than the test above: a button, slider or canvas group alone starts no interface root, yet
// doesn't make its object a world object either. An interface component type missing here would
// turn canvases below it into world ones.
bool isInterfaceComponent(const engine::Component& c) {
    return dynamic_cast<const engine::UiRect*>(&c) || dynamic_cast<const engine::Image*>(&c) ||
           dynamic_cast<const engine::Text*>(&c) || dynamic_cast<const engine::Canvas*>(&c) ||
           dynamic_cast<const engine::CanvasGroup*>(&c) || dynamic_cast<const engine::Button*>(&c) ||
           dynamic_cast<const engine::Slider*>(&c);
}

// An object that does something in the world (anything beyond grouping or interface), so a
// canvas below it belongs to that thing and not to the screen.
bool isWorldObject(const engine::Object& object) {
    for (const auto& c : object.components())
        if (!isInterfaceComponent(*c))
            return true;
    return false;
}

// Stable and allocation-free (std::stable_sort takes a buffer every call); the lists are a few long.
template <class T, class Less> void insertionSort(std::vector<T>& items, Less less) {
    // Swaps only on strictly less, so equal keys keep walk order.
    for (std::size_t i = 1; i < items.size(); ++i)
        for (std::size_t j = i; j > 0 && less(items[j], items[j - 1]); --j)
            std::swap(items[j], items[j - 1]);
}

} // namespace

// Clearing vectors keeps their capacity, so later walks can refill them without allocating.
void SceneWalk::clear() {
    cameras.clear();
    meshes.clear();
    sprites.clear();
    masks.clear();
    polylines.clear();
    textMeshes.clear();
    particles.clear();
    worldUi.clear();
    canvases.clear();
    order_ = 0;
    visited_ = 0;
}

void SceneWalk::collect(const engine::Runtime& runtime) {
    clear();
    const glm::mat4 identity(1);
    for (const auto& object : runtime.objects())
        if (!object->parent())
            visit(*object, identity, false, false);
    insertionSort(cameras,
                  [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
    insertionSort(canvases, [](const ScreenCanvas& a, const ScreenCanvas& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
}

void SceneWalk::visit(const engine::Object& object, const glm::mat4& parentWorld, bool insideUi,
                      bool inWorld) {
    // Leaving here drops the whole subtree, uncounted.
    if (!object.activeSelf() || object.isDestroyPending())
        return;
    ++visited_;
    const glm::mat4 world = parentWorld * object.transform.localMatrix();
    // Numbered before the children are visited: a root gets 0, its first child 1.
    const Placed placed{world, object.layer, order_++};

    if (!insideUi && isInterfaceElement(object)) {
        const engine::Canvas* canvas = object.get<engine::Canvas>();
        // A disabled screen canvas isn't listed, but its subtree is still skipped.
        if (canvas && !inWorld) {
            if (canvas->enabled())
                canvases.push_back({canvas, &object, placed.order});
            return;
        }
        worldUi.push_back({placed, &object, canvas ? canvas->sortingOrder : 0});
        // Keeps elements further down from being listed as roots of their own.
        insideUi = true;
    }

    for (const auto& component : object.components()) {
        if (!component->enabled())
            continue;
        const engine::Component* c = component.get();
        if (auto* camera = dynamic_cast<const engine::Camera*>(c))
            cameras.push_back(camera);
        else if (auto* mesh = dynamic_cast<const engine::MeshRenderer*>(c))
            meshes.push_back({placed, mesh});
        else if (auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(c))
            sprites.push_back({placed, sprite});
        else if (auto* mask = dynamic_cast<const engine::SpriteMask*>(c))
            masks.push_back({placed, mask});
        else if (auto* line = dynamic_cast<const engine::Polyline*>(c))
            polylines.push_back({placed, line});
        else if (auto* text = dynamic_cast<const engine::TextMesh*>(c))
            textMeshes.push_back({placed, text});
        else if (auto* effect = dynamic_cast<const engine::ParticleEffect*>(c))
            particles.push_back({placed, const_cast<engine::ParticleEffect*>(effect)});
    }
    // Updated only after this object's own canvas test, so just ancestors count: a mesh on the
    // canvas's object leaves it a screen canvas, a mesh on its parent doesn't.
    inWorld = inWorld || isWorldObject(object);
    for (const engine::Object* child : object.children())
        visit(*child, world, insideUi, inWorld);
}

} // namespace app
