#include "runner/VrelCharacter.hpp"
#include "runner/VrelEnemy.hpp"
#include "sim/CommandRunner.hpp"
#include "sim/Game.hpp"
#include "sim/Script.hpp"
#include "tests/support/TempDir.hpp"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

namespace {

using Vrelmont::VrelCharacter;
using Vrelmont::VrelEnemy;

class Hash {
public:
    template <class T> void add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof value; ++i)
            h_ = (h_ ^ bytes[i]) * 1099511628211ull;
    }
    void add(std::string_view text) {
        add(text.size());
        for (const char c : text)
            add(c);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 1469598103934665603ull;
};

// How a run ended: everything a player could see or that decides what comes next (which objects
// exist, where, turned how and whether they show; the fighter's and enemies' health and stats), and
// where the random generator stands.
struct RunEnd {
    std::uint64_t scene = 0;
    std::array<std::uint32_t, 4> generator{};
    friend bool operator==(const RunEnd&, const RunEnd&) = default;

    std::uint64_t hash() const {
        Hash hash;
        hash.add(scene);
        hash.add(generator);
        return hash.value();
    }
};

RunEnd runEnd(engine::Runtime& rt) {
    Hash scene;
    for (const auto& o : rt.objects()) {
        scene.add(std::string_view(o->name));
        scene.add(o->transform.position());
        scene.add(o->transform.rotation());
        scene.add(o->activeInHierarchy());
        if (const VrelEnemy* enemy = o->get<VrelEnemy>()) {
            scene.add(enemy->health);
            scene.add(enemy->healthMax);
            scene.add(enemy->isDead);
        }
    }
    if (const VrelCharacter* fighter = VrelCharacter::Instance.get()) {
        scene.add(VrelCharacter::health);
        scene.add(fighter->healthMax);
        scene.add(fighter->coins);
        for (const auto& [name, value] : fighter->stats) {
            scene.add(std::string_view(name));
            scene.add(value);
        }
    }
    return {scene.value(), rt.random().state()};
}

// Level 1 as laid out: a heart chain and a fist chain, then the fighter runs into the fight, where
// the refilled board and the enemies' rhythm come from the generator.
constexpr const char* playScript = "settle\n"
                                   "chain 1 2 2 2 3 2 3 1 2 1\n"
                                   "settle\n"
                                   "chain 0 0 1 0 2 0 3 0\n"
                                   "settle\n"
                                   "wait 12\n";

RunEnd playScripted(std::uint64_t seed) {
    testing_support::TempDir dir;
    std::ostringstream out, err;
    sim::Game game({.contentRoot = VREL_TEST_CONTENT_DIR,
                    .prefsFile = dir.path() / "prefs.json",
                    .seed = seed,
                    .prefs = {{"FinishedOnboarding", 1}}},
                   err);
    sim::CommandRunner runner(game, "determinism", out, err);
    std::istringstream in(playScript);
    const sim::Script script = sim::readScript(in);
    EXPECT_TRUE(script.errors.empty());
    for (const sim::Command& command : script.commands)
        EXPECT_EQ(runner.run(command), sim::CommandRunner::Outcome::Continue) << err.str();
    return runEnd(game.runtime());
}

TEST(Determinism, SameSeedAndSameInputGiveTheSameRun) {
    EXPECT_EQ(playScripted(7), playScripted(7));
}

TEST(Determinism, AnotherSeedGivesAnotherScene) {
    // The scene itself, not only the generator's numbers: the seed reaches what the player sees.
    EXPECT_NE(playScripted(7).scene, playScripted(8).scene);
}

TEST(Determinism, TheScriptedRunGivesTheRecordedHash) {
    // When the game's behaviour changes on purpose, put here the hash this test prints on failure.
    constexpr std::uint64_t recorded = 0x867911b88f5618adull;
    const std::uint64_t hash = playScripted(7).hash();
    EXPECT_EQ(hash, recorded) << "the scripted run now hashes to 0x" << std::hex << hash;
}

} // namespace
