#pragma once

#include "content/TextKeys.hpp"

#include <array>
#include <string_view>

// The fighter's weapons: the model's name, its mesh, the tag that picks its impact sounds, the
// icon the weapon bar draws for it and the line of text the bar shows for it.
namespace content {

struct WeaponLook {
    std::string_view name;
    std::string_view mesh;
    std::string_view tag;
    std::string_view icon;
    TextKey label;
};

inline constexpr std::array weaponLooks{
    WeaponLook{"BAT", "weapon.bat", "Wood", "ui.bat", textkeys::weaponBat},
    WeaponLook{"SWORD", "weapon.sword", "Metal", "ui.sword", textkeys::weaponSword},
    WeaponLook{"BOTTLE", "weapon.bottle", "Glass", "ui.bottle", textkeys::weaponBottle},
    WeaponLook{"PIPE", "weapon.pipe", "Metal", "ui.pipe", textkeys::weaponPipe},
};

// What the bar's badge shows while no weapon has been drawn for the charge.
inline constexpr std::string_view unchosenWeaponIcon = "ui.sword";

} // namespace content
