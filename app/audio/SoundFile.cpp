/*
 * Loads a WAV file in three stages: SDL decodes it, SDL converts format and channels, and
 * `resampled` changes the rate if it differs. `error` is written only on failure.
 */
#include "app/audio/SoundFile.hpp"

#include "app/audio/Resample.hpp"

#include <SDL.h>

#include <cstring>
#include <memory>

namespace app {

std::optional<std::vector<std::int16_t>> readSoundFile(const std::filesystem::path& file, int sampleRate,
                                                       bool loops, std::string& error) {
    SDL_AudioSpec fileFormat{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.string().c_str(), &fileFormat, &bytes, &length) == nullptr) {
        error = SDL_GetError();
        return std::nullopt;
    }
    // Frees SDL's buffer on every return from here on.
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(bytes, &SDL_FreeWAV);
    // SDL changes the sample format and the channels; the rate is changed here, so that a loop
    // stays a loop.
    SDL_AudioCVT convert;
    // The same rate goes in on both sides, so SDL leaves it alone. The result is negative on
    // failure, 0 when nothing needs converting and 1 when something does.
    const int built = SDL_BuildAudioCVT(&convert, fileFormat.format, fileFormat.channels, fileFormat.freq,
                                        AUDIO_S16SYS, 1, fileFormat.freq);
    if (built < 0) {
        error = SDL_GetError();
        return std::nullopt;
    }
    std::vector<Uint8> buffer(bytes, bytes + length);
    if (built == 1) {
        // SDL converts in place, so the buffer needs room for the largest intermediate size; 8-bit
        // samples, for one, double in bytes. Afterwards it is cut to the converted length.
        buffer.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(convert.len_mult));
        convert.buf = buffer.data();
        convert.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&convert) != 0) {
            error = SDL_GetError();
            return std::nullopt;
        }
        buffer.resize(static_cast<std::size_t>(convert.len_cvt));
    }
    // The division drops an odd trailing byte.
    std::vector<std::int16_t> mono(buffer.size() / sizeof(std::int16_t));
    std::memcpy(mono.data(), buffer.data(), mono.size() * sizeof(std::int16_t));
    if (fileFormat.freq == sampleRate) {
        return mono;
    }
    // A 22050 Hz file played at 44100 gives a step of 0.5, so twice the samples.
    return resampled(mono, static_cast<double>(fileFormat.freq) / sampleRate, loops);
}

} // namespace app
