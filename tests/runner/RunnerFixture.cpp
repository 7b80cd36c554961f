/*
 * Builds the small scenes the runner tests play in. The make functions describe an object tree as
 * a recipe, hand it to build(), and look up the wanted component on the root that comes back. The
 * section and coin builders return templates instead, to be instantiated later by a test or
 * through the level controller. The runtime's animation log collects across a whole test and is
 * drained with takePlayed().
 */
#include "tests/runner/RunnerFixture.hpp"

#include "engine/Animation.hpp"
#include "engine/Physics3D.hpp"
#include "flow/VrelCharacterUI.hpp"
#include "runner/VrelCoin.hpp"
#include "runner/VrelSection.hpp"
#include "runner/VrelWaypoint.hpp"

#include <algorithm>

namespace runner_test {

using namespace Vrelmont;

namespace {
// Gives each move its own child object under holder and appends its attack to out in list order.
// Animation names are numbered from 1, so "Cross", the second default fist move, plays "Punch2"
// although it sits at index 1. The enemy's reaction leaves the prefix out: the second move of any
// list uses "Hurt2".
void addMoves(engine::Runtime& rt, engine::Object& holder, const std::vector<MoveDesc>& moves,
              std::vector<engine::Ref<VrelAttack>>& out, const std::string& prefix) {
    int i = 1;
    for (const MoveDesc& m : moves) {
        auto& a = rt.create(m.name, &holder).add<VrelAttack>();
        a.damage = m.damage;
        a.hitDelay = m.hitDelay;
        a.duration = m.duration;
        a.hitForce = m.hitForce;
        a.attackAnimation = prefix + std::to_string(i);
        a.enemyAnimation = "Hurt" + std::to_string(i);
        out.emplace_back(a);
        ++i;
    }
}
} // namespace

RunnerFixture::RunnerFixture() {
    // This health is static and outlives a test's runtime, so a value left by one test would
    // otherwise carry into the next.
    VrelCharacter::health = 0;
}

// The recipe gets no parent, so its root stands at the top of the scene. Capturing it by reference
// holds because the template is instantiated before this call returns; a template that is kept
// must capture by value, as sectionTemplate() does.
engine::Object& RunnerFixture::build(const std::function<engine::Object&(engine::Runtime&)>& recipe) {
    engine::Template t{"test",
                       [&](engine::Runtime& rt, engine::Object*) -> engine::Object& { return recipe(rt); }};
    return *rt().instantiate(t);
}

VrelCharacter& RunnerFixture::makeFighter(std::vector<MoveDesc> fist, std::vector<MoveDesc> kick,
                                          std::vector<MoveDesc> sword, std::vector<MoveDesc> weapon) {
    engine::Object& root = build([&](engine::Runtime& rt) -> engine::Object& {
        engine::Object& o = rt.create("Fighter");
        auto& f = o.add<VrelCharacter>();
        f.thisAnimator = &o.add<engine::Animator>();
        // Attack starts at 0, so no power is stored; a test that wants a blow supplies it first,
        // as with stats["Attack"] = 1 in the gates test.
        f.defaultStats = {{"Health", 100}, {"Attack", 0}};
        f.playerMaterial = std::make_shared<engine::Material>("skin");
        engine::Object& moves = rt.create("Moves", &o);
        addMoves(rt, moves, fist, f.fistAttacks, "Punch");
        addMoves(rt, moves, kick, f.kickAttacks, "Kick");
        addMoves(rt, moves, sword, f.swordAttacks, "Sword");
        addMoves(rt, moves, weapon, f.weaponAttacks, "Weapon");
        engine::Object& holder = rt.create("WeaponHolder", &o);
        holder.add<engine::Animator>();
        f.weaponObject = &holder;
        f.dashEffect = &rt.create("Dash", &o).add<engine::ParticleEffect>();
        f.multiplierEffects.emplace_back(&rt.create("Glow", &o).add<engine::ParticleEffect>());
        f.handAnimators.emplace_back(&rt.create("Hand", &o).add<engine::Animator>());
        f.collectPoint = &rt.create("CollectPoint", &o);
        return o;
    });
    return *root.get<VrelCharacter>();
}

VrelEnemy& RunnerFixture::makeEnemy(engine::Vec3 position, std::vector<MoveDesc> moves,
                                    const std::function<void(VrelEnemy&)>& tune) {
    engine::Object& root = build([&](engine::Runtime& rt) -> engine::Object& {
        engine::Object& o = rt.create("Enemy");
        o.transform.localPosition = position;
        auto& e = o.add<VrelEnemy>();
        e.thisAnimator = &o.add<engine::Animator>();
        // A single name leaves nothing to chance, so a test can expect "RICKY" on the label.
        e.names = {"RICKY"};
        engine::Object& holder = rt.create("Moves", &o);
        addMoves(rt, holder, moves, e.attacks, "EnemyAttack");
        engine::Object& label = rt.create("Label", &o);
        auto& ui = label.add<VrelCharacterUI>();
        engine::Object& panel = rt.create("Panel", &label);
        ui.enemyUI = &panel;
        ui.enemyUIAnimator = &panel.add<engine::Animator>();
        ui.enemyNameText = &rt.create("Name", &panel).add<engine::Text>();
        ui.enemyHealthText = &rt.create("HealthText", &panel).add<engine::Text>();
        ui.enemyHealthBar = &rt.create("HealthBar", &panel).add<engine::UiRect>();
        e.enemyUI = &ui;
        // A pelvis-like main body so the loose fall and the chase have something to move.
        engine::Object& pelvis = rt.create("Pelvis", &o);
        pelvis.transform.localPosition = {0, 1, 0};
        pelvis.add<engine::BoxCollider>();
        auto& body = pelvis.add<engine::Rigidbody>();
        body.mass = 3;
        e.thisRigidbody = &body;
        // Runs last in the recipe, so a test can override any field set above and the enemy still
        // starts up with the changed values.
        if (tune)
            tune(e);
        return o;
    });
    return *root.get<VrelEnemy>();
}

LevelController& RunnerFixture::makeLevelController() {
    engine::Object& root = build([&](engine::Runtime& rt) -> engine::Object& {
        engine::Object& o = rt.create("LevelController");
        o.add<LevelController>();
        return o;
    });
    auto& level = *root.get<LevelController>();
    // Set after build(), so the controller's creation hooks run without a coin template; it is in
    // place by the time a test gets the controller.
    level.coinTemplate = coinTemplate();
    return level;
}

VrelAudioManager& RunnerFixture::makeAudio() {
    engine::Object& root = build([&](engine::Runtime& rt) -> engine::Object& {
        engine::Object& o = rt.create("Audio");
        o.add<engine::AudioSource>();
        auto& a = o.add<VrelAudioManager>();
        a.WinSound = {"win"};
        a.Victory_Male04 = {"victory"};
        a.Loser_Male04 = {"loser"};
        a.dash = {"dash"};
        a.collectBonus = {"collectBonus"};
        // Lists of one clip make the name known in advance, however a clip is picked from them.
        a.PositiveSounds = {{"positive1"}};
        a.Death_Male5Sounds = {{"death1"}};
        a.SimplePunchSounds = {{"simplePunch1"}};
        a.JumpSounds = {{"jump1"}};
        a.BodyFallSounds = {{"bodyFall1"}};
        return o;
    });
    return *root.get<VrelAudioManager>();
}

WeaponProgressBar& RunnerFixture::makeWeaponBar() {
    engine::Object& root = build([&](engine::Runtime& rt) -> engine::Object& {
        engine::Object& o = rt.create("WeaponBar");
        o.add<engine::Animator>();
        auto& bar = o.add<WeaponProgressBar>();
        bar.fill = &rt.create("Fill", &o);
        bar.fillStart = &rt.create("FillStart", &o);
        bar.fillEnd = &rt.create("FillEnd", &o);
        // The start stays at the origin, so the two ends are one unit apart along x.
        bar.fillEnd->transform.localPosition = {1, 0, 0};
        return o;
    });
    return *root.get<WeaponProgressBar>();
}

engine::Template
RunnerFixture::sectionTemplate(std::vector<engine::Vec3> points,
                               std::function<void(engine::Runtime&, engine::Object&, int)> dress) {
    // The captures are copies because the template outlives this call and may be instantiated more
    // than once.
    return {"Section", [points, dress](engine::Runtime& rt, engine::Object* parent) -> engine::Object& {
                engine::Object& root = rt.create("Section", parent);
                auto& section = root.add<VrelSection>();
                engine::Object& holder = rt.create("Waypoints", &root);
                section.waypointsHolder = &holder;
                for (std::size_t i = 0; i < points.size(); ++i) {
                    engine::Object& w = rt.create("Waypoint " + std::to_string(i), &holder);
                    // The holder keeps its default place, so a point is relative to the section:
                    // with an unrotated section at z 10, {0, 0, 5} stands at z 15.
                    w.transform.localPosition = points[i];
                    w.add<VrelWaypoint>();
                    // Runs once the waypoint has its place and component. The index counts from 0
                    // and matches both points and the object's name.
                    if (dress)
                        dress(rt, w, static_cast<int>(i));
                }
                return root;
            }};
}

engine::Template RunnerFixture::coinTemplate() {
    return {"Coin", [](engine::Runtime& rt, engine::Object* parent) -> engine::Object& {
                engine::Object& o = rt.create("Coin", parent);
                o.add<engine::SphereCollider>().radius = 0.2f;
                auto& body = o.add<engine::Rigidbody>();
                body.mass = 0.1f;
                body.isKinematic = true;
                auto& coin = o.add<VrelCoin>();
                coin.thisAnimator = &o.add<engine::Animator>();
                coin.soundBounce = {"coinBounce"};
                coin.soundPickup = {"coinPickup"};
                return o;
            }};
}

std::vector<std::string> RunnerFixture::takePlayed() {
    // Copied before the log is cleared, so successive calls split the log without overlap.
    std::vector<std::string> played = rt().animations().played();
    rt().animations().clearPlayed();
    return played;
}

// Compares whole entries, so "Coin: Bounce" does not count a longer state name that begins the
// same way. No match gives 0.
int RunnerFixture::countPlayed(const std::vector<std::string>& played, const std::string& entry) const {
    return static_cast<int>(std::count(played.begin(), played.end(), entry));
}

} // namespace runner_test
