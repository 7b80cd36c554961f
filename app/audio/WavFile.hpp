#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// The bytes of a RIFF WAVE file holding 16-bit mono PCM, the form the game's sound files take.
std::string monoWavBytes(const std::vector<std::int16_t>& samples, int sampleRate);

} // namespace app
