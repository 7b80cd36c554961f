#pragma once

#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class Runtime;
class Transform;
class Component;

// An operation reachable as a delayed call by name ("NextLevel").
struct NamedCall {
    std::string_view name;
    void (*call)(Component&);
};

template <class M> struct MemberClass;
template <class C, class R> struct MemberClass<R (C::*)()> { using type = C; };

// Binds a member function without arguments to a NamedCall: {"NextLevel",
// &callMember<&LevelController::NextLevel>}.
template <auto Method> void callMember(Component& component) {
    using C = typename MemberClass<decltype(Method)>::type;
    (static_cast<C&>(component).*Method)();
}

// Old-to-new mapping used while copying a live object tree, so references inside the copy
// point into the copy and not back at the original. Kept by the runtime from copy to copy, so its
// room is reused: the pairs are added as the copy is built, then sorted once before remapping.
class CloneMap {
public:
    void add(const Living* original, Living* copy) { pairs_.push_back({original, copy}); }
    void clear() { pairs_.clear(); }
    void sort() {
        std::sort(pairs_.begin(), pairs_.end(), [](const Pair& a, const Pair& b) {
            return std::less<const Living*>()(a.original, b.original);
        });
    }
    // After sort().
    template <class T> void remap(Ref<T>& ref) const {
        if (T* target = ref.get())
            if (Living* copy = find(static_cast<const Living*>(target)))
                ref = Ref<T>(static_cast<T*>(copy));
    }

private:
    struct Pair {
        const Living* original;
        Living* copy;
    };
    Living* find(const Living* original) const {
        auto it =
            std::lower_bound(pairs_.begin(), pairs_.end(), original, [](const Pair& p, const Living* o) {
                return std::less<const Living*>()(p.original, o);
            });
        return it != pairs_.end() && it->original == original ? it->copy : nullptr;
    }
    std::vector<Pair> pairs_;
};

struct Collision {
    Ref<Object> other;
    Vec3 otherVelocity{0};
    float otherMass = 0;
    Vec3 point{0};
    float relativeSpeed = 0;
};

struct TriggerContact {
    Ref<Object> other;
};

// Base of every component. Hooks run on the main thread at the points of the frame documented in
// Runtime.hpp; an exception thrown from a hook abandons that hook only and is logged.
class Component : public Living {
public:
    Component() = default;
    Component(const Component& other) : Living(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    Object& object() const { return *object_; }
    Transform& transform() const;
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    // A disabled component gets no frame step; its timed routines and delayed calls go on.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs the routine's first segment now, inside this call. It ends when this component is
    // destroyed or its object deactivated.
    RoutineHandle startRoutine(Routine routine);
    void stopAllRoutines();

    // Delayed calls by name, in game seconds; dropped when this component is destroyed.
    // Even with delay 0 the call runs in a later frame.
    void invoke(std::string_view name, float delay);
    void invokeRepeating(std::string_view name, float delay, float rate);
    void cancelInvoke(std::string_view name);
    void cancelAllInvokes();
    bool isInvoking(std::string_view name) const;
    virtual std::span<const NamedCall> namedCalls() const { return {}; }

    // Copying a live object: a component that can be copied returns a copy of itself (field values
    // included) and remaps its references into the copied tree. Null means "cannot be copied".
    virtual std::unique_ptr<Component> clone() const { return nullptr; }
    virtual void remapRefs(const CloneMap&) {}

protected:
    // When created (first activation of its object), before any start.
    virtual void awake() {}
    virtual void onEnable() {}
    // Once, at the start of the first frame after it was created and enabled.
    virtual void start() {}
    // Once for every onEnable, and always before the component is freed.
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onTriggerEnter(const TriggerContact&) {}
    // The pointer went down on this object's 2D collider / entered it (through the camera that sees it).
    virtual void onPointerDown() {}
    virtual void onPointerEnter() {}

private:
    friend class Runtime;
    friend class Object;
    friend class Physics3D;
    // Every frame, after input and physics; never destroys directly (destroy is deferred). Overridden
    // by components that have a frame step. This one is reached only by those that have none and
    // takes them off the engine's update list for good; it is private so that no override can call
    // it by mistake.
    virtual void update();

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    bool hasFrameStep_ = true; // until update() above says otherwise
    std::uint32_t order_ = 0;  // when it was added to its object, among the object's components
    // Set just before onEnable, cleared just before onDisable. Components list themselves with the
    // engine by raw pointer in onEnable, so each one gets exactly one onDisable before it is freed,
    // whatever order destruction, deactivation and disabling come in.
    bool owesDisable_ = false;
};

// Implements clone() by copy construction for components whose fields copy as they are.
template <class Derived, class Base = Component> class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace engine
