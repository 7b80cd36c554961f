/*
 * Runs the game in fixed steps and keeps its input as events stamped with the frame they belong
 * to, so that a run can be saved, recorded or played again. Input reaches the tap callbacks, which
 * pass it through note() to the ring and, during a recording, to the file. step() feeds in
 * replayed events, runs the frame and at intervals hashes the state, for the recording or for
 * comparison with it. begin() comes before header(), recordTo() and saveRecent(), as it supplies
 * the seed, preferences and content folder they write.
 */
#include "engine/PlaySession.hpp"

#include "engine/ContentHash.hpp"
#include "engine/FrameClock.hpp"
#include "engine/Runtime.hpp"

#include <ctime>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

std::string describe(const ReplayOutcome& outcome, long lastFrame) {
    if (outcome.mismatch)
        return "the state first differs at frame " + std::to_string(*outcome.mismatch) + " (recorded " +
               hashText(outcome.recorded) + ", replayed " + hashText(outcome.replayed) + "); " +
               (outcome.lastMatch > 0 ? "it last matched at frame " + std::to_string(outcome.lastMatch)
                                      : std::string("no earlier hash matched"));
    return "all " + std::to_string(outcome.hashesChecked) + " state hashes match, through frame " +
           std::to_string(lastFrame);
}

PlaySession::PlaySession(Runtime& runtime, StateHasher hasher, std::size_t ringRoom)
    : runtime_(runtime), hasher_(hasher), ring_(ringRoom) {
    runtime_.input().setTap(this);
}

PlaySession::~PlaySession() {
    // Writing the end needs the runtime's frame count, and the tap points to this session, so both
    // are settled before the members go.
    finishRecording();
    runtime_.input().setTap(nullptr);
    if (!abandonFolder_.empty())
        runtime_.log().setErrorListener({});
}

void PlaySession::begin(std::uint64_t seed, std::string version, fs::path contentRoot, Vec2 view) {
    header_.seed = seed;
    header_.version = std::move(version);
    // A copy from the start of the run: preferences changed during play do not alter the header.
    header_.prefs.assign(runtime_.prefs().values().begin(), runtime_.prefs().values().end());
    header_.view = view;
    contentRoot_ = std::move(contentRoot);
    contentHashed_ = false;
    view_ = view;
    runtime_.input().screenSize = view;
}

RecordingHeader PlaySession::header() {
    // The content is hashed once per begin(), on the first call. The header goes out as a copy, so
    // saveRecent() can add its reason without changing the one kept.
    if (!contentHashed_) {
        header_.contentHash = contentHash(contentRoot_);
        contentHashed_ = true;
    }
    return header_;
}

bool PlaySession::recordTo(const fs::path& file, std::string& problem) {
    file_.open(file, std::ios::binary | std::ios::trunc);
    if (!file_) {
        problem = "cannot write the recording " + file.string();
        return false;
    }
    writer_.emplace(file_);
    writer_->header(header());
    file_.flush();
    return true;
}

void PlaySession::finishRecording() {
    if (!writer_)
        return;
    // A move still held back goes to the file before the end. It carries the coming frame: after
    // 600 frames it is stamped 601, while the end says 600.
    if (pendingMove_)
        writer_->event(*pendingMove_);
    writer_->end(runtime_.time().frameCount);
    writer_.reset();
    file_.close();
}

void PlaySession::replay(Recording recording) {
    replay_ = std::move(recording);
    nextEvent_ = 0;
    nextHash_ = 0;
    outcome_ = {};
    view_ = replay_->header.view;
    runtime_.input().screenSize = view_;
}

bool PlaySession::replayIsOver() const {
    return replay_ && (outcome_.mismatch || runtime_.time().frameCount >= replay_->lastFrame);
}

// Input arriving between steps counts for the frame still to run: with 41 frames done it is
// stamped 42, the number step() then uses.
long PlaySession::nextFrame() const {
    return runtime_.time().frameCount + 1;
}

void PlaySession::note(const RecordedEvent& event) {
    ring_.add(event);
    if (writer_)
        writer_->event(event);
}

void PlaySession::flushMove() {
    if (pendingMove_) {
        note(*pendingMove_);
        pendingMove_.reset();
    }
}

// The held move is noted first to keep the order: two moves and a press become the second move,
// then the press.
void PlaySession::pointerQueued(Vec2 screenPosition, bool pressed) {
    flushMove();
    note({static_cast<std::int32_t>(nextFrame()),
          pressed ? RecordedEvent::Kind::Press : RecordedEvent::Kind::Release, screenPosition});
}

void PlaySession::pointerMoved(Vec2 screenPosition) {
    pendingMove_ =
        RecordedEvent{static_cast<std::int32_t>(nextFrame()), RecordedEvent::Kind::Move, screenPosition};
}

void PlaySession::keyQueued(Key key) {
    flushMove();
    // The key code travels in x. A float holds whole numbers exactly up to 16,777,216, and
    // feedReplay() casts it back.
    note({static_cast<std::int32_t>(nextFrame()),
          RecordedEvent::Kind::Key,
          {static_cast<float>(static_cast<int>(key)), 0}});
}

void PlaySession::focusLost() {
    flushMove();
    note({static_cast<std::int32_t>(nextFrame()), RecordedEvent::Kind::Away, {0, 0}});
}

void PlaySession::setView(Vec2 size) {
    if (replay_ || size == view_)
        return;
    view_ = size;
    runtime_.input().screenSize = size;
    note({static_cast<std::int32_t>(nextFrame()), RecordedEvent::Kind::View, size});
}

void PlaySession::feedReplay(long frame) {
    const std::vector<RecordedEvent>& events = replay_->events;
    // Events must be in frame order, as the loop stops at the first later one. With events at
    // frames 3, 5, 5 and 8, the call for frame 5 feeds both fives and leaves the cursor at 8.
    for (; nextEvent_ < events.size() && events[nextEvent_].frame <= frame; ++nextEvent_) {
        const RecordedEvent& event = events[nextEvent_];
        switch (event.kind) {
        case RecordedEvent::Kind::Press:
        case RecordedEvent::Kind::Release:
            runtime_.input().queuePointer(event.value, event.kind == RecordedEvent::Kind::Press);
            break;
        case RecordedEvent::Kind::Move:
            runtime_.input().movePointer(event.value);
            break;
        case RecordedEvent::Kind::View:
            view_ = event.value;
            runtime_.input().screenSize = event.value;
            break;
        case RecordedEvent::Kind::Key:
            runtime_.input().queueKey(static_cast<Key>(static_cast<int>(event.value.x)));
            break;
        case RecordedEvent::Kind::Away:
            runtime_.input().noteFocusLost();
            break;
        }
    }
}

void PlaySession::checkReplay(const RecordedHash& hash) {
    const std::vector<RecordedHash>& hashes = replay_->hashes;
    // Recorded hashes of frames already passed are skipped, and a frame without a recorded hash is
    // not judged. With hashes at 60 and 120, a call for 120 passes over an unread 60 and compares
    // the second.
    while (nextHash_ < hashes.size() && hashes[nextHash_].frame < hash.frame)
        ++nextHash_;
    if (nextHash_ == hashes.size() || hashes[nextHash_].frame != hash.frame)
        return;
    const RecordedHash& recorded = hashes[nextHash_++];
    ++outcome_.hashesChecked;
    if (recorded.hash == hash.hash) {
        outcome_.lastMatch = hash.frame;
        return;
    }
    outcome_.mismatch = hash.frame;
    outcome_.recorded = recorded.hash;
    outcome_.replayed = hash.hash;
}

void PlaySession::step(const std::function<void()>& draw) {
    const long frame = nextFrame();
    if (pendingMove_) {
        note(*pendingMove_);
        pendingMove_.reset();
    }
    if (replay_)
        feedReplay(frame);
    runtime_.frame(FixedStepClock::sixtieth, draw);
    ring_.reachFrame(frame);
    if (frame % hashInterval != 0)
        return;
    const RecordedHash hash{static_cast<std::int32_t>(frame), hasher_(runtime_)};
    ring_.add(hash);
    if (writer_) {
        writer_->hash(hash);
        // A run that is killed keeps all but its last second.
        file_.flush();
    }
    // Comparison ends at the first difference, so the outcome keeps the frame where it was found.
    if (replay_ && !outcome_.mismatch)
        checkReplay(hash);
}

std::optional<fs::path> PlaySession::saveRecent(const fs::path& folder, std::string_view reason) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path file = folder / (std::string("replay-") + stamp + ".jsonl");
    std::error_code ec;
    // The stamp counts whole seconds, so a second save within the same one gets -2 before the
    // extension, a third -3.
    for (int n = 2; fs::exists(file, ec); ++n)
        file = folder / (std::string("replay-") + stamp + "-" + std::to_string(n) + ".jsonl");

    RecordingHeader header = this->header();
    header.reason = reason;
    Recording recording = ring_.snapshot(std::move(header), runtime_.time().frameCount);
    // The held move is not in the ring yet: it is added to this copy alone and stays pending for
    // its normal turn.
    if (pendingMove_)
        recording.events.push_back(*pendingMove_);
    std::ostringstream text;
    writeRecording(text, recording);
    fs::create_directories(folder, ec);
    std::ofstream out(file, std::ios::binary);
    out << text.str();
    // Closing before the check brings out errors from the last buffered bytes.
    out.close();
    if (!out) {
        runtime_.log().warn("Could not save the last five minutes of input to " + file.string());
        return std::nullopt;
    }
    runtime_.log().info("Saved the last five minutes of input to " + file.string());
    return file;
}

void PlaySession::saveWhenAbandoned(fs::path folder) {
    abandonFolder_ = std::move(folder);
    runtime_.log().setErrorListener([this](std::string_view line) { onError(line); });
}

void PlaySession::onError(std::string_view line) {
    if (line.find("abandoned: ") == std::string_view::npos || abandonReasons_.size() >= abandonedSavesMax)
        return;
    for (const std::string& seen : abandonReasons_)
        if (seen == line)
            return;
    // Noted before the save, so a failed save also uses up a place and the same line is not tried
    // again.
    abandonReasons_.emplace_back(line);
    saveRecent(abandonFolder_, line);
}

} // namespace engine
