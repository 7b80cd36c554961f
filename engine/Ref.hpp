#pragma once

#include "engine/PoolMemory.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

// A missing reference or missing scene data: abandons the operation in progress.
// The runtime catches it around every hook, routine step and delayed call and logs it.
class SetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MissingReference : public SetupError {
public:
    using SetupError::SetupError;
};

// Shared flag that outlives its owner, so weak references can tell that the owner is gone.
struct LifeToken {
    bool alive = true;
};

// Base of everything a weak reference can point at. A copy is a new thing with its own life.
// Living things and their life tokens come from the pool: play makes and drops them all the time.
class Living : public Pooled {
public:
    Living() = default;
    Living(const Living&) : life_(newLifeToken()) {}
    Living& operator=(const Living&) { return *this; }
    virtual ~Living() { life_->alive = false; }

    bool isAlive() const { return life_->alive; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

private:
    friend class Runtime;
    void markDead() { life_->alive = false; }

    static std::shared_ptr<LifeToken> newLifeToken() {
        return std::allocate_shared<LifeToken>(PoolAllocator<LifeToken>());
    }

private:
    std::shared_ptr<LifeToken> life_ = newLifeToken();
};

// Weak reference to a scene object or component. Reads as absent (null) once the target is
// destroyed, forever after; it never dangles. Dereferencing an absent reference throws
// MissingReference, which abandons the hook or routine step that tried.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target)
            life_ = target->lifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.get()) {
        if (ptr_)
            life_ = ptr_->lifeToken();
    }

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }

    // The raw address, even if dead: only for identity comparisons (lists of removed blocks).
    const void* address() const { return ptr_; }

    template <class U> Ref<U> as() const { return Ref<U>(dynamic_cast<U*>(get())); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T& deref() const {
        T* target = get();
        if (!target)
            throw MissingReference(std::string("missing reference to ") + typeName());
        return *target;
    }
    static const char* typeName() { return typeid(T).name(); }

    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

} // namespace engine
