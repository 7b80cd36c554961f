/*
 * Keeps the links of the scene tree and turns changes of the effective active state into activate
 * and deactivate calls on the runtime. setActive and setParent follow the same order: note the old
 * state, make the change, let the runtime refresh the subtree, then have propagateActive compare
 * old with new and walk down.
 */
#include "engine/Object.hpp"

#include "engine/Runtime.hpp"

#include <algorithm>

namespace engine {

Object::Object(Runtime& runtime, std::string objectName) : name(std::move(objectName)), runtime_(&runtime) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeSelf_)
            return false;
    return true;
}

bool Object::runsWhilePaused() const {
    // One marked ancestor is enough, and a child cannot opt out, whereas activeInHierarchy needs
    // every ancestor switched on.
    for (const Object* o = this; o; o = o->parent_)
        if (o->runsWhilePaused_)
            return true;
    return false;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Must be read before the flag changes, or propagateActive would see no difference and stop.
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    runtime_->refreshUpdatingTree(*this);
    propagateActive(wasActive);
}

void Object::propagateActive(bool wasActive) {
    bool nowActive = activeInHierarchy();
    // An object on its way out is never woken again, but switching it off still disables it now.
    if (wasActive == nowActive || (nowActive && destroyPending_))
        return;
    if (nowActive) {
        if (!awakened_) {
            if (runtime_->buildDepth_ > 0)
                return; // the build's end wakes it
            awakened_ = true;
            // Goes by index because a component attached to this object during the loop may move
            // the vector's storage; it is then reached as well.
            for (std::size_t i = 0; i < components_.size(); ++i)
                runtime_->activate(*components_[i]);
        } else {
            for (std::size_t i = 0; i < components_.size(); ++i)
                runtime_->activate(*components_[i]);
        }
    } else if (awakened_) {
        for (std::size_t i = 0; i < components_.size(); ++i)
            runtime_->deactivate(*components_[i]);
    }
    // A child switched off itself was inactive before and still is, so its subtree is skipped. For
    // the others wasActive holds as it stands, since their state was their parent's.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_)
            children_[i]->propagateActive(wasActive);
}

void Object::setParent(Object* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    // Checked before anything is touched, so a throw leaves the tree as it was.
    for (Object* p = newParent; p; p = p->parent_)
        if (p == this)
            throw SetupError("cannot parent " + name + " under its own descendant");
    bool wasActive = activeInHierarchy();
    // The world pose depends on the parent, so it is read while the old one is still linked.
    Vec3 position = transform.position();
    Quat rotation = transform.rotation();
    if (parent_)
        std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_)
        parent_->children_.push_back(this);
    runtime_->refreshUpdatingTree(*this);
    if (worldPositionStays) {
        transform.setPosition(position);
        transform.setRotation(rotation);
    }
    propagateActive(wasActive);
}

Object* Object::find(std::string_view path) const {
    const Object* current = this;
    while (!path.empty() && current) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (Object* c : current->children_)
            if (c->name == part && !c->destroyPending_) {
                next = c;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this object and gives null. Of siblings with the same name only
    // the first is followed, even if just the second has the rest of the path.
    return const_cast<Object*>(current == this ? nullptr : current);
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

Component& Object::attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    component->order_ = componentsAdded_++;
    Component& added = *component;
    components_.push_back(std::move(component));
    // Comes last, so the runtime meets a component that already has its object, its order and its
    // owner.
    runtime_->attached(added);
    return added;
}

} // namespace engine
