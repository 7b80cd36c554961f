#pragma once

#include "engine/Input.hpp"
#include "engine/InputRing.hpp"
#include "engine/Recording.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;

// How a replay went: every state hash it met matched, or the first frame whose hash differs.
struct ReplayOutcome {
    long hashesChecked = 0;
    long lastMatch = 0; // the last frame whose hash matched (0: none yet)
    std::optional<long> mismatch;
    std::uint64_t recorded = 0;
    std::uint64_t replayed = 0;
};
// One line for the person who asked for the replay.
std::string describe(const ReplayOutcome& outcome, long lastFrame);

// The game's run in fixed logic steps of 1/60 s, as the window and the simulator both run it. It
// keeps the last five minutes of input in a ring for a bug report, may write the whole run to a
// file as it plays, or re-runs a recording in place of new input and checks its state hashes.
class PlaySession final : private InputTap {
public:
    using StateHasher = std::uint64_t (*)(Runtime&);

    PlaySession(Runtime& runtime, StateHasher hasher, std::size_t ringRoom = InputRing::defaultEventRoom);
    ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    // What the run depends on besides its input, taken before its scene starts: the seed, the
    // preferences and the content folder (hashed when a recording first needs it).
    void begin(std::uint64_t seed, std::string version, std::filesystem::path contentRoot, Vec2 view);
    RecordingHeader header();

    // Writes the whole run to `file` as it plays; false and the reason when the file cannot be made.
    bool recordTo(const std::filesystem::path& file, std::string& problem);
    // Writes the end of the recording, if one is being written.
    void finishRecording();

    // Plays `recording` in place of new input; begun with the seed and preferences of its header.
    void replay(Recording recording);
    bool isReplaying() const { return replay_.has_value(); }
    // The recording's last frame has run, or a hash differed.
    bool replayIsOver() const;
    const ReplayOutcome& replayOutcome() const { return outcome_; }
    long replayLastFrame() const { return replay_ ? replay_->lastFrame : 0; }

    // The game view's size for the frames to come; a replay keeps the sizes it recorded.
    void setView(Vec2 size);

    // One logic frame: the replayed input for it, the runtime's frame (drawing through `draw`),
    // then the state hash when one is due.
    void step(const std::function<void()>& draw = {});

    // Saves the ring to FOLDER/replay-YYYYMMDD-HHMMSS.jsonl and logs where. Returns the file, or
    // nothing with the reason logged.
    std::optional<std::filesystem::path> saveRecent(const std::filesystem::path& folder,
                                                    std::string_view reason);
    // From now on a hook or routine that is abandoned saves the ring there, its log line as the
    // reason (each distinct line once, and a few files at most, however often it comes).
    void saveWhenAbandoned(std::filesystem::path folder);
    static constexpr std::size_t abandonedSavesMax = 5;

private:
    void pointerQueued(Vec2 screenPosition, bool pressed) override;
    void pointerMoved(Vec2 screenPosition) override;
    void keyQueued(Key key) override;
    void focusLost() override;
    void note(const RecordedEvent& event);
    // A move waits for the next event of its frame, as the input keeps only the last one.
    void flushMove();
    long nextFrame() const;
    void feedReplay(long frame);
    void checkReplay(const RecordedHash& hash);
    void onError(std::string_view line);

    Runtime& runtime_;
    StateHasher hasher_;
    InputRing ring_;
    RecordingHeader header_;
    std::filesystem::path contentRoot_;
    bool contentHashed_ = false;
    Vec2 view_{540, 960};
    // The last event went in for the coming frame and was a move: a further move replaces it, as
    // the input keeps only the last position anyway.
    std::optional<RecordedEvent> pendingMove_;

    std::ofstream file_;
    std::optional<RecordingWriter> writer_;

    std::optional<Recording> replay_;
    std::size_t nextEvent_ = 0;
    std::size_t nextHash_ = 0;
    ReplayOutcome outcome_;

    std::filesystem::path abandonFolder_;
    std::vector<std::string> abandonReasons_;
};

} // namespace engine
