#pragma once

#include "engine/Ref.hpp"
#include "engine/Transform.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class Runtime;

// A scene object: a node of the scene tree that carries components. Created and destroyed only
// through the Runtime; destruction is deferred to the end of the frame.
class Object : public Living {
public:
    Object(Runtime& runtime, std::string name);
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag;
    int layer = 0;
    Transform transform{*this};

    Runtime& runtime() const { return *runtime_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Deactivating disables the subtree's components and ends their timed routines.
    void setActive(bool active);

    // Marks the object and everything under it as interface that goes on while the game is paused
    // (a pause menu, a settings popup): its hooks, routines and controls run on the interface clock
    // (see Runtime). Everything else stands still while the game is paused.
    void setRunsWhilePaused(bool runs) { runsWhilePaused_ = runs; }
    bool runsWhilePaused() const;

    Object* parent() const { return parent_; }
    using ChildList = std::vector<Object*, PoolAllocator<Object*>>;
    using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;
    const ChildList& children() const { return children_; }
    Object* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    // With worldPositionStays the world pose is kept; otherwise the local pose is.
    void setParent(Object* parent, bool worldPositionStays = false);
    Object* find(std::string_view path) const;
    Object* root();

    template <class T, class... Args> T& add(Args&&... args);
    template <class T> T* get() const;
    template <class T> T* getInChildren(bool includeInactive = false) const;
    template <class T> T* getInParent() const;
    template <class T> void getAllInChildren(std::vector<T*>& out, bool includeInactive = true) const;

    const ComponentList& components() const { return components_; }
    bool isDestroyPending() const { return destroyPending_; }

private:
    friend class Runtime;
    friend class Component;
    Component& attach(std::unique_ptr<Component> component);
    void propagateActive(bool wasActive);

    Runtime* runtime_;
    std::uint64_t order_ = 0; // creation order among all objects
    std::uint32_t componentsAdded_ = 0;
    Object* parent_ = nullptr;
    ChildList children_;
    ComponentList components_;
    bool activeSelf_ = true;
    bool awakened_ = false;
    bool destroyPending_ = false;
    bool keptAcrossLoads_ = false;
    bool runsWhilePaused_ = false;
};

} // namespace engine

#include "engine/Component.hpp"

namespace engine {

template <class T, class... Args> T& Object::add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T> T* Object::get() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->isAlive() && !c->destroyPending_)
            return t;
    return nullptr;
}

template <class T> T* Object::getInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return nullptr;
    if (T* own = get<T>())
        return own;
    for (Object* c : children_)
        if (T* found = c->getInChildren<T>(includeInactive))
            return found;
    return nullptr;
}

template <class T> T* Object::getInParent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (T* found = o->get<T>())
            return found;
    return nullptr;
}

template <class T> void Object::getAllInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_)
            out.push_back(t);
    for (Object* c : children_)
        c->getAllInChildren(out, includeInactive);
}

} // namespace engine
