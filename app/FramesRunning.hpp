#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace app {

// How many frames running each key has been asked for, so that a cache can tell a picture shown
// at rest (asked for at one size frame after frame) from one whose size is on the move.
template <class Key> class FramesRunning {
public:
    struct Count {
        int frames; // 1 on the first frame of a run
        bool isNew; // not asked for in this frame or the one before
    };

    // Call once per frame: forgets the keys the last frame did not ask for.
    void beginFrame(std::uint64_t frame) {
        frame_ = frame;
        std::erase_if(seen_, [frame](const Seen& s) { return s.lastFrame + 1 < frame; });
    }

    // Notes that `key` is asked for in this frame; asking again within a frame counts once.
    Count note(const Key& key) {
        for (Seen& s : seen_)
            if (s.key == key) {
                if (s.lastFrame + 1 == frame_)
                    ++s.frames;
                s.lastFrame = frame_;
                return {s.frames, false};
            }
        seen_.push_back({key, frame_, 1});
        return {1, true};
    }

private:
    struct Seen {
        Key key;
        std::uint64_t lastFrame;
        int frames;
    };

    std::uint64_t frame_ = 0;
    std::vector<Seen> seen_;
};

} // namespace app
