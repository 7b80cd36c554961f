/*
 * Owns the runtime of a test and moves it on frame by frame with a fixed clock. The clock and the
 * recorders belong to the fixture, so they carry on over a restart while the runtime is replaced.
 */
#include "tests/support/EngineFixture.hpp"

#include "content/GateWiring.hpp"
#include "engine/Animation.hpp"
#include "engine/Ui.hpp"

#include <cmath>

namespace testing_support {

EngineFixture::EngineFixture() {
    // Scenes built by hand meet each other's components as the game's scene does.
    content::connectGates();
    makeRuntime();
}

void EngineFixture::makeRuntime() {
    // Destroys the old runtime first; assignment alone would build the new one while the old still
    // used the same preferences file.
    runtime_.reset();
    runtime_ =
        std::make_unique<engine::Runtime>(engine::Runtime::Config{VREL_TEST_CONTENT_DIR, prefsFile(), 12345});
    runtime_->setHaptics(haptics);
    runtime_->setTelemetry(telemetry);
    runtime_->setUrlOpener(urls);
    runtime_->audio().setRecording(true);
    runtime_->animations().setRecording(true);
}

void EngineFixture::restart() {
    makeRuntime();
}

void EngineFixture::step(int frames) {
    for (int i = 0; i < frames; ++i)
        runtime_->frame(clock_.tick());
}

void EngineFixture::stepSeconds(float seconds) {
    // The small margin keeps float rounding from adding a frame: half a second that divides to
    // just over 30 stays 30 and does not become 31.
    step(static_cast<int>(std::ceil(seconds / frameStep - 1e-4f)));
}

void EngineFixture::tap(engine::Object& target) {
    const engine::Rect area = rt().ui().screenRect(target, rt().input().screenSize);
    const engine::Vec2 centre = (area.min + area.max) * 0.5f;
    pointer(centre, true);
    step();
    pointer(centre, false);
    step();
}

bool EngineFixture::stepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition())
            return true;
        step();
    }
    ADD_FAILURE() << "condition not reached within " << maxFrames << " frames";
    return false;
}

} // namespace testing_support
