/*
 * Calls the event facade's operations and compares the telemetry they send, as text and in order.
 * The fixture loads a scene holding the facade, which publishes itself through a static instance,
 * and turns each sent event into a line made of its service and its JSON. The other tests follow
 * the facade's life: what it sends when created and started, and what happens when a scene reload
 * creates a second one.
 */
#include "feedback/EventManager.hpp"
#include "tests/support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using testing_support::EngineFixture;

class EventManagerTest : public EngineFixture {
protected:
    // Has to run before events(), which dereferences the instance without a check. The step after
    // the load lets the facade start, so its start-up events are already in telemetry when this
    // returns.
    void load() {
        rt().registerScene("Runner",
                           [](engine::Runtime& r) { r.create("EventManager").add<EventManager>(); });
        rt().loadSceneNow("Runner");
        step();
    }
    EventManager& events() { return *EventManager::_instance; }
    std::vector<std::string> sentLines() const {
        std::vector<std::string> lines;
        // dump() writes the keys of a json object in alphabetical order, so the expected strings
        // must list them that way whatever order the facade sets them in.
        for (const auto& sent : telemetry->sent)
            lines.push_back(sent.service + " " + sent.event.dump());
        return lines;
    }
};

TEST_F(EventManagerTest, EachOperationSendsItsEventUnderItsExactName) {
    struct Case {
        const char* operation;
        std::function<void(EventManager&)> call;
        std::vector<std::string> expected;
    };
    // The three level operations with an attempt send two events, analytics first and publisher
    // second; the others send one. The level is text in the analytics name ("7") and a number for
    // the publisher (7).
    const std::vector<Case> cases{
        {"level start",
         [](EventManager& e) { e.LogLevelStartEvent(7, 2); },
         {R"(analytics {"name":"7","status":"start","type":"progression"})",
          R"(publisher {"attempt":2,"level":7,"type":"levelStart"})"}},
        {"level finish",
         [](EventManager& e) { e.LogLevelFinishEvent(7, 2); },
         {R"(analytics {"name":"7","status":"complete","type":"progression"})",
          R"(publisher {"attempt":2,"level":7,"type":"levelComplete"})"}},
        {"level fail",
         [](EventManager& e) { e.LogLevelFailEvent(7, 2); },
         {R"(analytics {"name":"7","status":"fail","type":"progression"})",
          R"(publisher {"attempt":2,"level":7,"type":"levelFail"})"}},
        {"break",
         [](EventManager& e) { e.LogBreakBlockEvent(); },
         {R"(analytics {"event":"Block_Break","type":"design"})"}},
        {"multiplier",
         [](EventManager& e) { e.LogUsedMultiplierEvent(); },
         {R"(analytics {"event":"Multiplier_Used","type":"design"})"}},
        {"weapon",
         [](EventManager& e) { e.LogUsedWeaponEvent(12); },
         {R"(analytics {"event":"Weapon_Used:Level:12","type":"design"})"}},
        {"onboarding",
         [](EventManager& e) { e.LogOnboardingFinishedEvent(); },
         {R"(analytics {"event":"Onboarding_Finished","type":"design"})"}},
        {"skip",
         [](EventManager& e) { e.LogLevelSkipEvent("5"); },
         {R"(analytics {"event":"Level_Skipped:5","type":"design"})"}},
        {"restart, with the skip text",
         [](EventManager& e) { e.LogLevelRestartEvent("5"); },
         {R"(analytics {"event":"Level_Skipped:5","type":"design"})"}},
        {"sound on",
         [](EventManager& e) { e.LogSoundOnEvent(); },
         {R"(analytics {"event":"Sound_On","type":"design"})"}},
        {"sound off",
         [](EventManager& e) { e.LogSoundOffEvent(); },
         {R"(analytics {"event":"Sound_Off","type":"design"})"}},
        {"vibration on",
         [](EventManager& e) { e.LogVibrationOnEvent(); },
         {R"(analytics {"event":"Vibration_On","type":"design"})"}},
        {"vibration off",
         [](EventManager& e) { e.LogVibrationOffEvent(); },
         {R"(analytics {"event":"Vibration_Off","type":"design"})"}},
    };
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Drops the start-up events for the first case and the previous case's events for the
        // others; the facade itself is shared by all of them.
        telemetry->sent.clear();
        c.call(events());
        EXPECT_EQ(sentLines(), c.expected);
    }
}

TEST_F(EventManagerTest, CreationInitialisesTheSdkAndHidesTheOverlayAgainWhenItStarts) {
    load();
    // The initialisation and the first hide come from creation, the second hide from the start.
    EXPECT_EQ(sentLines(), (std::vector<std::string>{R"(analytics {"type":"initialize"})",
                                                     R"(publisher {"type":"hideDebugOverlay"})",
                                                     R"(publisher {"type":"hideDebugOverlay"})"}));
}

TEST_F(EventManagerTest, TheFirstFacadeLivesOnAndEachReloadsCopyInitialisesAgainBeforeRemovingItself) {
    load();
    const EventManager* first = &events();
    telemetry->sent.clear();
    // The scene's setup adds another facade while the first is still alive. Two steps leave time
    // for the load and for the copy's removal.
    rt().loadScene("Runner");
    step(2);
    EXPECT_EQ(&events(), first);
    int facades = 0;
    // The comparison adds 1 for an object that has the component and 0 for one that has not.
    for (const auto& object : rt().objects())
        facades += object->get<EventManager>() != nullptr;
    EXPECT_EQ(facades, 1);
    // Just one hide this time: the copy sends its creation events but is gone before its start
    // could send the second.
    EXPECT_EQ(sentLines(), (std::vector<std::string>{R"(analytics {"type":"initialize"})",
                                                     R"(publisher {"type":"hideDebugOverlay"})"}));
    telemetry->sent.clear();
    // Two identical calls must give two events: nothing is folded together, and no leftover copy
    // doubles them.
    events().LogUsedMultiplierEvent();
    events().LogUsedMultiplierEvent();
    EXPECT_EQ(telemetry->sent.size(), 2u);
}

} // namespace
