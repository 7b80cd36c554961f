/*
 * Turns a recorded run into lines of JSON and back. The writer puts out a header, then events and
 * hashes in frame order, then an end line. The reader takes the lines one at a time: the first
 * that isn't blank must be the header, and later ones go through readEntry(), which refuses a
 * frame lower than the one before it. The first fault stops the reading and is returned as text
 * with its line number. Both directions share kindNames and the 16-digit hash form, so a change to
 * one side needs the same change on the other.
 */
#include "engine/Recording.hpp"

#include <nlohmann/json.hpp>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <istream>
#include <limits>
#include <ostream>

namespace engine {

namespace {

using json = nlohmann::json;

// Indexed by RecordedEvent::Kind in both directions, so the order must match the enum's first four
// values. Key and Away have no entry here, as their lines have forms of their own.
constexpr std::string_view kindNames[] = {"press", "move", "release", "view"};

// The length comes from snprintf, which counts the characters wanted even when the buffer cut them
// off. Each caller's buffer must therefore have room for its longest line.
void writeLine(std::ostream& out, const char* text, int length) {
    out.write(text, length);
    out.put('\n');
}

// Takes exactly the form hashText() writes: 16 lowercase digits. Checking this first means stoull
// can neither throw nor overflow, and that short or uppercase hashes are refused.
std::optional<std::uint64_t> parseHash(const json& value) {
    if (!value.is_string())
        return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string::npos)
        return std::nullopt;
    return std::stoull(text, nullptr, 16);
}

std::optional<Vec2> parsePair(const json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return std::nullopt;
    // The check for finite values comes after the narrowing to float, since a number like 1e300 is
    // finite as a double but not as a float.
    const Vec2 pair{value[0].get<float>(), value[1].get<float>()};
    if (!std::isfinite(pair.x) || !std::isfinite(pair.y))
        return std::nullopt;
    return pair;
}

// Gives nothing for a missing key, a fraction or a number outside lowest to the 32-bit maximum.
// The upper bound is what lets readEntry() narrow the frame without loss.
std::optional<long> parseFrame(const json& line, const char* key, long lowest = 1) {
    const auto at = line.find(key);
    if (at == line.end() || !at->is_number_integer())
        return std::nullopt;
    const auto frame = at->get<std::int64_t>();
    if (frame < lowest || frame > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<long>(frame);
}

// Serves one read() only, since the finished recording is moved out of it. The helpers report a
// fault by calling fail(), which fills result_, and then returning false; read() hands result_
// back as it stands.
class Reader {
public:
    explicit Reader(std::string_view name) : name_(name) {}

    ReadRecording read(std::istream& in) {
        std::string text;
        while (std::getline(in, text)) {
            // Counted before blank lines are skipped, so that the number in an error matches the
            // line in the file.
            ++line_;
            if (text.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            // With false as the third argument a syntax error gives a discarded value instead of
            // an exception.
            const json parsed = json::parse(text, nullptr, false);
            if (parsed.is_discarded() || !parsed.is_object())
                return fail("not a JSON object");
            if (!seenHeader_) {
                if (!readHeader(parsed))
                    return result_;
                seenHeader_ = true;
            } else if (!readEntry(parsed)) {
                return result_;
            }
        }
        if (!seenHeader_) {
            line_ = 1;
            return fail("no header line (the file is empty)");
        }
        if (!ended_)
            recording_.lastFrame = lastSeen_;
        result_.recording = std::move(recording_);
        return result_;
    }

private:
    // Clears the recording but leaves result_.format alone, so a caller can still tell which
    // format a refused file had.
    ReadRecording fail(const std::string& what) {
        result_.recording.reset();
        result_.error = std::string(name_) + ':' + std::to_string(line_) + ": " + what;
        return result_;
    }

    bool readHeader(const json& line) {
        const auto format = line.find("recording");
        if (format == line.end() || !format->is_number_integer()) {
            fail("the first line is not a recording's header (it has no \"recording\" format number)");
            return false;
        }
        result_.format = format->get<int>();
        if (result_.format != recordingFormat) {
            fail("recorded in format " + std::to_string(result_.format) + "; this program reads format " +
                 std::to_string(recordingFormat));
            return false;
        }
        RecordingHeader& header = recording_.header;
        const auto version = line.find("version");
        const auto seed = line.find("seed");
        const auto view = line.find("view");
        const auto prefs = line.find("prefs");
        if (version == line.end() || !version->is_string()) {
            fail("the header has no \"version\" text");
            return false;
        }
        // The parser marks a whole number as unsigned when it has no minus sign, so this refuses
        // -1 and 1.5 yet lets the seed use all 64 bits.
        if (seed == line.end() || !seed->is_number_unsigned()) {
            fail("the header's \"seed\" is not a whole number from 0");
            return false;
        }
        // A missing "content" becomes a null value, which parseHash() refuses, so absent and
        // malformed hashes share one message.
        const auto content = parseHash(line.value("content", json()));
        if (!content) {
            fail("the header's \"content\" is not a hash of 16 hex digits");
            return false;
        }
        const auto size = view == line.end() ? std::nullopt : parsePair(*view);
        if (!size || size->x < 1 || size->y < 1) {
            fail("the header's \"view\" is not a [width, height] of whole pixels");
            return false;
        }
        if (prefs == line.end() || !prefs->is_object()) {
            fail("the header's \"prefs\" is not an object of whole numbers");
            return false;
        }
        for (const auto& [key, value] : prefs->items()) {
            if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
                fail("the header's preference \"" + key + "\" is not a whole number");
                return false;
            }
            header.prefs.emplace_back(key, value.get<int>());
        }
        header.version = version->get<std::string>();
        header.seed = seed->get<std::uint64_t>();
        header.contentHash = *content;
        header.view = *size;
        if (line.contains("from")) {
            const auto from = parseFrame(line, "from");
            if (!from) {
                fail("the header's \"from\" is not a frame number from 1");
                return false;
            }
            header.firstFrame = *from;
        }
        if (const auto reason = line.find("reason"); reason != line.end() && reason->is_string())
            header.reason = reason->get<std::string>();
        return true;
    }

    // The first key found decides what a line is, in the order end, hash, key, away, then
    // kindNames; further keys are ignored. Equal frames are accepted, so one frame can have
    // several events and a hash.
    bool readEntry(const json& line) {
        if (ended_) {
            fail("a line after the end line");
            return false;
        }
        if (line.contains("end")) {
            // A run saved before its first frame ends at frame 0.
            const auto last = parseFrame(line, "end", 0);
            // With the last event at frame 120, an end of 119 is refused and 120 is accepted. With
            // no entries lastSeen_ is still 0, so an end of 0 passes.
            if (!last || *last < lastSeen_) {
                fail("\"end\" is not a frame number at or after the last event");
                return false;
            }
            recording_.lastFrame = *last;
            ended_ = true;
            return true;
        }
        const auto frame = parseFrame(line, "frame");
        if (!frame) {
            fail("no \"frame\" number from 1");
            return false;
        }
        if (*frame < lastSeen_) {
            fail("frame " + std::to_string(*frame) + " comes after frame " + std::to_string(lastSeen_));
            return false;
        }
        const auto frame32 = static_cast<std::int32_t>(*frame);
        if (line.contains("hash")) {
            const auto hash = parseHash(line["hash"]);
            if (!hash) {
                fail("\"hash\" is not 16 hex digits");
                return false;
            }
            recording_.hashes.push_back({frame32, *hash});
            lastSeen_ = *frame;
            return true;
        }
        if (const auto key = line.find("key"); key != line.end()) {
            const std::optional<Key> named =
                key->is_string() ? keyNamed(key->get<std::string>()) : std::nullopt;
            if (!named) {
                fail("\"key\" is not one of " + std::string(keyNames()));
                return false;
            }
            // The key's number travels in value.x as a float; RecordingWriter::event() casts it
            // back to find the name.
            recording_.events.push_back(
                {frame32, RecordedEvent::Kind::Key, {static_cast<float>(static_cast<int>(*named)), 0}});
            lastSeen_ = *frame;
            return true;
        }
        // Only the presence of "away" counts; its value isn't looked at.
        if (line.contains("away")) {
            recording_.events.push_back({frame32, RecordedEvent::Kind::Away, {0, 0}});
            lastSeen_ = *frame;
            return true;
        }
        for (std::size_t kind = 0; kind < std::size(kindNames); ++kind) {
            const auto at = line.find(kindNames[kind]);
            if (at == line.end())
                continue;
            const auto value = parsePair(*at);
            if (!value) {
                fail("\"" + std::string(kindNames[kind]) + "\" is not an [x, y] pair of numbers");
                return false;
            }
            recording_.events.push_back({frame32, static_cast<RecordedEvent::Kind>(kind), *value});
            lastSeen_ = *frame;
            return true;
        }
        fail("neither an input event (press, move, release, view, key, away) nor a hash");
        return false;
    }

    std::string_view name_;
    long line_ = 0;
    bool seenHeader_ = false;
    bool ended_ = false;
    long lastSeen_ = 0;
    Recording recording_;
    ReadRecording result_;
};

} // namespace

// Padded with zeros to the fixed width parseHash() demands: 255 becomes 00000000000000ff. The 17th
// character is the terminating zero.
std::string hashText(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

void RecordingWriter::header(const RecordingHeader& header) {
    // In the order a reader looks for them: what the file is first.
    using ordered = nlohmann::ordered_json;
    // Made an object explicitly: without preferences a default value would be written as null,
    // which readHeader() refuses.
    ordered prefs = ordered::object();
    for (const auto& [key, value] : header.prefs)
        prefs[key] = value;
    ordered line = {{"recording", recordingFormat},
                    {"version", header.version},
                    {"seed", header.seed},
                    {"content", hashText(header.contentHash)},
                    {"view", {std::lround(header.view.x), std::lround(header.view.y)}},
                    {"prefs", std::move(prefs)}};
    // Left out for 1, the value a RecordingHeader starts with, so reading gives the same result.
    if (header.firstFrame != 1)
        line["from"] = header.firstFrame;
    if (!header.reason.empty())
        line["reason"] = header.reason;
    // An indent of -1 keeps the header on one line, as the reader needs. The replace handler puts
    // a substitute character for invalid UTF-8, where the default would throw and lose the
    // recording.
    out_ << line.dump(-1, ' ', false, ordered::error_handler_t::replace) << '\n';
}

void RecordingWriter::event(const RecordedEvent& event) {
    // Nine significant digits bring every float back exactly.
    char text[96];
    if (event.kind == RecordedEvent::Kind::Key) {
        const std::string_view name = keyName(static_cast<Key>(static_cast<int>(event.value.x)));
        // The name is a string_view, which need not end in a zero, so its length is passed along.
        const int length = std::snprintf(text, sizeof text, "{\"frame\":%" PRId32 ",\"key\":\"%.*s\"}",
                                         event.frame, static_cast<int>(name.size()), name.data());
        writeLine(out_, text, length);
        return;
    }
    if (event.kind == RecordedEvent::Kind::Away) {
        const int length =
            std::snprintf(text, sizeof text, "{\"frame\":%" PRId32 ",\"away\":true}", event.frame);
        writeLine(out_, text, length);
        return;
    }
    // Key and Away must have returned by now, as their numbers lie past the end of kindNames.
    // Plain %s works because the names are literals and end in a zero.
    const int length = std::snprintf(text, sizeof text, "{\"frame\":%" PRId32 ",\"%s\":[%.9g,%.9g]}",
                                     event.frame, kindNames[static_cast<int>(event.kind)].data(),
                                     static_cast<double>(event.value.x), static_cast<double>(event.value.y));
    writeLine(out_, text, length);
}

void RecordingWriter::hash(const RecordedHash& hash) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, "{\"frame\":%" PRId32 ",\"hash\":\"%016" PRIx64 "\"}",
                                     hash.frame, hash.hash);
    writeLine(out_, text, length);
}

// Must be the last call: the reader refuses any entry after the end line.
void RecordingWriter::end(long lastFrame) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "{\"end\":%ld}", lastFrame);
    writeLine(out_, text, length);
}

// Merges two lists that must each be in frame order already; nothing is sorted here, and the
// reader refuses frames that go backwards.
void writeRecording(std::ostream& out, const Recording& recording) {
    RecordingWriter writer(out);
    writer.header(recording.header);
    // Events and hashes of one frame: the events come first, as they went in before the frame ran.
    auto hash = recording.hashes.begin();
    for (const RecordedEvent& event : recording.events) {
        // Strictly less, so a hash waits for the events of its own frame. With events at 60 and 61
        // and a hash at 60, the order is event 60, hash 60, event 61.
        for (; hash != recording.hashes.end() && hash->frame < event.frame; ++hash)
            writer.hash(*hash);
        writer.event(event);
    }
    // Hashes from the last event's frame onwards, or all of them when there are no events.
    for (; hash != recording.hashes.end(); ++hash)
        writer.hash(*hash);
    writer.end(recording.lastFrame);
}

ReadRecording readRecording(std::istream& in, std::string_view name) {
    return Reader(name).read(in);
}

} // namespace engine
