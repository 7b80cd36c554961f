#pragma once

#include <array>
#include <string_view>

// The fighter's weapons: the model's name (which the weapon bar shows), its mesh, the tag that
// picks its impact sounds, and the icon the weapon bar draws for it.
namespace content {

struct WeaponLook {
    std::string_view name;
    std::string_view mesh;
    std::string_view tag;
    std::string_view icon;
};

inline constexpr std::array weaponLooks{
    WeaponLook{"BAT", "weapon.bat", "Wood", "ui.bat"},
    WeaponLook{"SWORD", "weapon.sword", "Metal", "ui.sword"},
    WeaponLook{"BOTTLE", "weapon.bottle", "Glass", "ui.bottle"},
    WeaponLook{"PIPE", "weapon.pipe", "Metal", "ui.pipe"},
};

// What the bar's badge shows while no weapon has been drawn for the charge.
inline constexpr std::string_view unchosenWeaponIcon = "ui.sword";

} // namespace content
