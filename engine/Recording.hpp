#pragma once

#include "engine/Input.hpp"
#include "engine/Math.hpp"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One input event of a recorded game: what reached the pointer before logic frame `frame` ran.
// View: the game view took the size `value` (pointer positions are pixels of that view).
// Key: the key numbered `value.x` (an engine::Key) was pressed. Away: the window lost the focus.
struct RecordedEvent {
    enum class Kind : std::uint8_t { Press, Move, Release, View, Key, Away };
    std::int32_t frame = 0;
    Kind kind = Kind::Move;
    Vec2 value{0, 0};
};

// The state hash after logic frame `frame`.
struct RecordedHash {
    std::int32_t frame = 0;
    std::uint64_t hash = 0;
};

// What a run depends on besides its input.
struct RecordingHeader {
    std::string version;
    std::uint64_t seed = 1;
    std::uint64_t contentHash = 0;
    Vec2 view{540, 960};
    std::vector<std::pair<std::string, int>> prefs; // the preferences before the scene started
    // The first frame whose input is all held: later than 1 when older input was dropped.
    long firstFrame = 1;
    std::string reason; // why it was saved (a hotkey, the log line of an abandoned hook); may be empty
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedEvent> events; // in frame order
    std::vector<RecordedHash> hashes;  // in frame order
    long lastFrame = 0;                // the run ends after this frame
};

// The format number of the first line; another number is a file this program cannot read.
inline constexpr int recordingFormat = 1;
// A state hash is kept after every frame that is a multiple of this.
inline constexpr long hashInterval = 60;

// Writes a recording as JSON lines. Every line but the header is formatted in a fixed buffer, so
// recording costs no allocation while the game plays.
class RecordingWriter {
public:
    explicit RecordingWriter(std::ostream& out) : out_(out) {}
    void header(const RecordingHeader& header);
    void event(const RecordedEvent& event);
    void hash(const RecordedHash& hash);
    void end(long lastFrame);

private:
    std::ostream& out_;
};

void writeRecording(std::ostream& out, const Recording& recording);

// A recording, or the first fault as "NAME:LINE: what". A file without its end line (a run that
// was killed) ends with its last event or hash.
struct ReadRecording {
    std::optional<Recording> recording;
    std::string error;
    int format = 0; // the header's format number, when the first line was read that far
};
ReadRecording readRecording(std::istream& in, std::string_view name);

std::string hashText(std::uint64_t hash);

} // namespace engine
