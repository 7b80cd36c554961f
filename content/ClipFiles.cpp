/*
 * Turns the sound catalogue into a list of clips with their paths and works out how long the
 * effects last. checkClipFiles and measureClips both start from readClipFiles, so a faulty entry
 * gets its problem line there and is then passed over. Lengths come from walking the chunks of a
 * WAV file, without reading the samples.
 */
#include "content/ClipFiles.hpp"

#include "content/JsonData.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace content {

namespace {

constexpr std::string_view catalogueFile = "audio/clips.json";

// A bare name keeps every sound inside audio/, where the install puts them.
bool isPlainFileName(const std::string& file) {
    return !file.empty() && file != "." && file != ".." && file.find_first_of("/\\") == std::string::npos;
}

} // namespace

std::vector<ClipFile> readClipFiles(const engine::Resources& resources, std::vector<std::string>& problems) {
    std::vector<ClipFile> files;
    const nlohmann::json catalogue = readJson(resources, catalogueFile, problems);
    if (!catalogue.is_object() || !catalogue.contains("clips") || !catalogue.at("clips").is_object())
        return files;
    // The JSON library keeps object keys sorted, which gives the clips their name order.
    for (const auto& [name, entry] : catalogue.at("clips").items()) {
        const auto file = entry.is_object() ? entry.find("file") : entry.end();
        if (file == entry.end() || !file->is_string() || !isPlainFileName(file->get<std::string>())) {
            problems.push_back(std::string(catalogueFile) + ": clip \"" + name +
                               "\": \"file\" must name a file in audio/");
            continue;
        }
        const auto loop = entry.find("loop");
        // Only a JSON true marks music; 1 or "true" leaves the clip an effect.
        files.push_back({name, "audio/" + file->get<std::string>(), loop != entry.end() && *loop == true});
    }
    return files;
}

void checkClipFiles(const engine::Resources& resources, std::vector<std::string>& problems) {
    for (const ClipFile& clip : readClipFiles(resources, problems)) {
        // With an error code the test answers false instead of throwing, so a path that cannot be
        // examined is reported as missing.
        std::error_code error;
        if (!std::filesystem::is_regular_file(resources.root() / clip.path, error))
            problems.push_back(std::string(catalogueFile) + ": clip \"" + clip.name + "\": no such file " +
                               clip.path);
    }
}

std::optional<double> wavSeconds(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Takes at most 16 bytes, the size of the buffer. A short read fails the stream, so `in` tells
    // whether the bytes are whole.
    auto read = [&](std::size_t bytes) {
        std::array<unsigned char, 16> buffer{};
        in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(bytes));
        return buffer;
    };
    // RIFF is little-endian whatever the machine.
    auto number = [](const std::array<unsigned char, 16>& bytes, std::size_t at, std::size_t size) {
        // Bytes 88 58 01 00 give 0x15888, which is 88200.
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
        return value;
    };
    const auto riff = read(12);
    if (!in || std::string_view(reinterpret_cast<const char*>(riff.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(riff.data()) + 8, 4) != "WAVE")
        return std::nullopt;
    std::uint32_t bytesPerSecond = 0;
    while (in) {
        const auto header = read(8);
        if (!in)
            break;
        const std::string_view id(reinterpret_cast<const char*>(header.data()), 4);
        const std::uint32_t size = number(header, 4, 4);
        if (id == "fmt " && size >= 16) {
            const auto format = read(16);
            // The byte rate: 44100 two-byte samples a second on one channel make 88200, so 44100
            // bytes of data last 0.5 seconds.
            bytesPerSecond = number(format, 8, 4);
            // Skips the rest of a longer format chunk and the pad byte after an odd size: 18 moves
            // on by 2, 16 by nothing.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            // Without a format chunk before the data there is no rate to divide by.
            if (bytesPerSecond == 0)
                return std::nullopt;
            return static_cast<double>(size) / bytesPerSecond;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return std::nullopt;
}

void measureClips(const engine::Resources& resources, engine::VoiceLimit& voices,
                  std::vector<std::string>& problems) {
    for (const ClipFile& clip : readClipFiles(resources, problems))
        if (!clip.isMusic)
            if (const std::optional<double> seconds = wavSeconds(resources.root() / clip.path))
                voices.setClipLength(clip.name, *seconds);
}

} // namespace content
