#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace engine {

// A 64-bit FNV-1a hash built up piece by piece: the same bytes give the same hash on every build
// and every machine (values go in little-endian, floats by their bits).
class Fnv {
public:
    void bytes(std::string_view data) {
        for (const char c : data) {
            value_ ^= static_cast<unsigned char>(c);
            value_ *= prime;
        }
    }
    template <class T> void add(T number) {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        if constexpr (std::is_enum_v<T>) {
            add(static_cast<std::int64_t>(number));
        } else if constexpr (std::is_same_v<T, bool>) {
            add(static_cast<std::uint8_t>(number ? 1 : 0));
        } else if constexpr (std::is_floating_point_v<T>) {
            if constexpr (sizeof(T) == 4)
                add(std::bit_cast<std::uint32_t>(number));
            else
                add(std::bit_cast<std::uint64_t>(number));
        } else {
            auto bits = static_cast<std::make_unsigned_t<T>>(number);
            for (std::size_t i = 0; i < sizeof(T); ++i) {
                value_ ^= static_cast<std::uint8_t>(bits & 0xff);
                value_ *= prime;
                bits = static_cast<std::make_unsigned_t<T>>(bits >> 4 >> 4);
            }
        }
    }
    std::uint64_t value() const { return value_; }

private:
    static constexpr std::uint64_t prime = 0x100000001b3ULL;
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

} // namespace engine
