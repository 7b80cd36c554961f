/*
 * Stores a GL program binary in a file along with a key, and gives it back only when the same key
 * is asked for. The layout is the magic line, key length, key, format, binary length and binary.
 * Reading checks each part in that order and refuses a file that is short, too long or made for
 * another key. Writer and reader must change together.
 */
#include "app/ProgramBinaryFile.hpp"

#include "engine/AtomicFile.hpp"

#include <cstring>
#include <fstream>
#include <iterator>

namespace app {

namespace fs = std::filesystem;

namespace {

// Changing this text makes every file written before it unreadable, which is the way to retire an
// old layout.
constexpr std::string_view magic = "vrel program binary 1\n";

// Writes the word in the machine's own byte order, which Reader::word expects.
void putWord(std::string& out, std::uint32_t word) {
    char bytes[sizeof word];
    std::memcpy(bytes, &word, sizeof word);
    out.append(bytes, sizeof word);
}

// Reads through a file's bytes, refusing to run past their end.
class Reader {
public:
    // Only a view is kept, so the text must outlive the reader and whatever bytes() returns.
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    std::optional<std::uint32_t> word() {
        std::uint32_t value = 0;
        if (rest_.size() < sizeof value)
            return std::nullopt;
        std::memcpy(&value, rest_.data(), sizeof value);
        rest_.remove_prefix(sizeof value);
        return value;
    }
    // A failed read takes nothing, and a huge count from a damaged file is refused before anything
    // is allocated.
    std::optional<std::string_view> bytes(std::size_t count) {
        if (rest_.size() < count)
            return std::nullopt;
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return taken;
    }
    bool atEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

} // namespace

// A file that does not exist gives no result and an empty `problem`, an ordinary miss; every other
// failure fills `problem` in.
std::optional<ProgramBinary> readProgramBinary(const fs::path& file, std::string_view key,
                                               std::string& problem) {
    problem.clear();
    std::error_code ec;
    if (!fs::exists(file, ec))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && !in.eof()) {
        problem = "could not read " + file.string();
        return std::nullopt;
    }
    Reader reader(text);
    // A file shorter than the magic gives an empty optional, which compares unequal and is refused
    // too.
    if (reader.bytes(magic.size()) != magic) {
        problem = file.string() + " is not a program binary file";
        return std::nullopt;
    }
    const std::optional<std::uint32_t> keyLength = reader.word();
    // Each read depends on the one before it, so a single test covers a missing length and a
    // missing key.
    const std::optional<std::string_view> storedKey = keyLength ? reader.bytes(*keyLength) : std::nullopt;
    if (!storedKey) {
        problem = file.string() + " is cut short";
        return std::nullopt;
    }
    if (*storedKey != key) {
        problem = file.string() + " was made for other shaders or another driver";
        return std::nullopt;
    }
    const std::optional<std::uint32_t> format = reader.word();
    const std::optional<std::uint32_t> length = format ? reader.word() : std::nullopt;
    const std::optional<std::string_view> bytes = length ? reader.bytes(*length) : std::nullopt;
    // A binary of length 0 is refused along with a cut one.
    if (!bytes || bytes->empty()) {
        problem = file.string() + " is cut short";
        return std::nullopt;
    }
    if (!reader.atEnd()) {
        problem = file.string() + " runs on past its binary";
        return std::nullopt;
    }
    // Copies the bytes out, since the view points into `text`, which ends with this call.
    return ProgramBinary{*format, std::vector<std::uint8_t>(bytes->begin(), bytes->end())};
}

// Builds the whole file in memory first. A 3-byte key and a 10-byte binary make 22 + 4 + 3 + 4 + 4
// + 10 = 47 bytes. `problem` is set only on failure and is not cleared on success.
bool writeProgramBinary(const fs::path& file, std::string_view key, const ProgramBinary& binary,
                        std::string& problem) {
    std::string out(magic);
    putWord(out, static_cast<std::uint32_t>(key.size()));
    out.append(key);
    putWord(out, binary.format);
    putWord(out, static_cast<std::uint32_t>(binary.bytes.size()));
    out.append(binary.bytes.begin(), binary.bytes.end());
    if (engine::writeFileAtomically(file, out))
        return true;
    problem = "could not write " + file.string();
    return false;
}

} // namespace app
