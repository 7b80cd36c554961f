#pragma once

#include "content/FlowParts.hpp"
#include "engine/Animator.hpp"
#include "engine/Render.hpp"
#include "engine/Runtime.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelRandomObject.hpp"
#include "tests/support/ShippedTexts.hpp"

#include <functional>
#include <memory>

namespace flow_tests {

// Builds objects as one template, so creation hooks run after every field is set, as in a scene.
inline engine::Object& spawn(engine::Runtime& runtime,
                             const std::function<engine::Object&(engine::Runtime&)>& recipe) {
    return *runtime.instantiate(
        {"test", [&](engine::Runtime& rt, engine::Object*) -> engine::Object& { return recipe(rt); }});
}

// The game's HUD and its screens (win, lose, settings, pause menu) in the shipped text, without
// sounds; returns the HUD's canvas.
inline engine::Object& buildHudAndScreens(engine::Runtime& runtime) {
    content::SceneParts parts;
    parts.texts = &testing_support::shippedTexts();
    content::HudParts hud = content::buildHud(runtime, parts);
    content::buildScreens(runtime, hud, {}, *parts.texts);
    return *parts.hudCanvas;
}

// Finds the first live component of a type anywhere in the scene, inactive objects included.
template <class T> T* findAny(engine::Runtime& runtime) {
    for (const auto& object : runtime.objects())
        if (!object->isDestroyPending())
            if (T* found = object->get<T>())
                return found;
    return nullptr;
}

// A fighter with the stats, skin material and weapon holder its set-up needs; the holder offers a
// wooden, a metal and a glass weapon.
inline Vrelmont::VrelCharacter& spawnFighter(engine::Runtime& runtime) {
    engine::Object& root = spawn(runtime, [](engine::Runtime& rt) -> engine::Object& {
        engine::Object& fighter = rt.create("Fighter");
        auto& character = fighter.add<Vrelmont::VrelCharacter>();
        character.defaultStats = {{"Health", 100}, {"Attack", 0}};
        character.playerMaterial = std::make_shared<engine::Material>("Player");
        engine::Object& holder = rt.create("WeaponHolder", &fighter);
        holder.add<engine::Animator>();
        for (auto [name, tag] : {std::pair{"Bat", "Wood"}, {"Sword", "Metal"}, {"Bottle", "Glass"}})
            rt.create(name, &holder).tag = tag;
        holder.add<Vrelmont::VrelRandomObject>().objectsContainer = holder;
        character.weaponObject = holder;
        return fighter;
    });
    return *root.get<Vrelmont::VrelCharacter>();
}

} // namespace flow_tests
