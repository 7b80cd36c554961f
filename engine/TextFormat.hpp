#pragma once

#include <string>
#include <string_view>

namespace engine {

// `pattern` with its first "{}" replaced by `value` ("POWER: {}", 12 -> "POWER: 12"), written over
// `out` so that a label updated every chain reuses its buffer instead of allocating.
void formatNumber(std::string& out, std::string_view pattern, long value);

} // namespace engine
