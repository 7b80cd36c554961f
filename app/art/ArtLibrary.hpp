#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace app::art {

// One piece of art by name, and the function that generates it.
template <class Art> struct ArtMaker {
    std::string_view name;
    Art (*make)();
};

// Looks up art by name in `makers`, a constant array of ArtMaker. Every piece is built together on
// the first lookup and lives for the whole program, so a found pointer stays valid.
template <const auto& makers> class ArtLibrary {
    using Maker = typename std::remove_cvref_t<decltype(makers)>::value_type;
    using Art = std::remove_cvref_t<decltype(std::declval<Maker>().make())>;
    static constexpr std::size_t count = makers.size();

public:
    static constexpr std::array<std::string_view, count> names = [] {
        std::array<std::string_view, count> result{};
        std::transform(makers.begin(), makers.end(), result.begin(),
                       [](const Maker& maker) { return maker.name; });
        return result;
    }();

    // nullptr for a name that is not in `names`.
    static const Art* find(std::string_view name) {
        const auto found = std::find(names.begin(), names.end(), name);
        if (found == names.end())
            return nullptr;
        return &built()[static_cast<std::size_t>(found - names.begin())];
    }

private:
    static const std::array<Art, count>& built() {
        static const auto all = [] {
            std::array<Art, count> result;
            std::transform(makers.begin(), makers.end(), result.begin(),
                           [](const Maker& maker) { return maker.make(); });
            return result;
        }();
        return all;
    }
};

} // namespace app::art
