#pragma once

#include "engine/Ref.hpp"

namespace engine {

// Claims a singleton slot for `self`. A slot whose holder was destroyed (with a previous scene,
// say) reads as empty, so a fresh copy takes over. Returns false when another live copy holds
// it; the caller then removes its own object.
template <class T> bool claimSingleton(Ref<T>& slot, T& self) {
    if (slot && slot.get() != &self)
        return false;
    slot = Ref<T>(&self);
    return true;
}

} // namespace engine
