#include "app/FramePacer.hpp"

namespace app {

FramePacer::Clock::duration FramePacer::afterFrame(Clock::time_point now) {
    due_ += interval_;
    if (due_ <= now) {
        // Late (or the first frame): the next one is due a whole interval from now, unless we are
        // only a little late, when keeping the old beat avoids drifting below the rate.
        if (now - due_ >= interval_)
            due_ = now;
        return Clock::duration::zero();
    }
    return due_ - now;
}

} // namespace app
