/*
 * Builds a complete WAV file in memory: a 44-byte header, then the samples, with each number
 * written low byte first.
 */
#include "app/audio/WavFile.hpp"

namespace app {
namespace {

// RIFF is little-endian whatever the machine that writes it.
void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

std::string monoWavBytes(const std::vector<std::int16_t>& samples, int sampleRate) {
    constexpr std::uint32_t bytesPerSample = 2;
    // The format's sizes are 32-bit, so the sample data must stay below 4 GiB.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * bytesPerSample);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts everything after this field: three samples make 6 data bytes, 42 here and 50 in all.
    put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(out, 16, 4); // the plain PCM format block
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // one channel
    put(out, static_cast<std::uint32_t>(sampleRate), 4);
    put(out, static_cast<std::uint32_t>(sampleRate) * bytesPerSample, 4);
    put(out, bytesPerSample, 2);
    put(out, 16, 2);
    out += "data";
    put(out, dataBytes, 4);
    for (const std::int16_t sample : samples)
        put(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

} // namespace app
