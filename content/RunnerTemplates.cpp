/*
 * Assembles the runner's objects in code: the fighter with its camera, the enemies, the coins and
 * the fatality camera. makeRunnerLooks comes first, because the builders take their shared
 * materials from it, and its enemy materials must cover each kind that is built. The fighter is
 * built at once, while the others are wrapped in templates whose closures build a fresh object on
 * each call. Small helpers make children, meshes, moves, labels and effects, and put what is drawn
 * on the layers that the runner's cameras show.
 */
#include "content/RunnerTemplates.hpp"

#include "content/Assembly.hpp"
#include "content/FeedbackTuning.hpp"
#include "content/FigureBuilder.hpp"
#include "content/WeaponLooks.hpp"
#include "engine/Animator.hpp"
#include "engine/Camera.hpp"
#include "engine/Physics3D.hpp"
#include "engine/Ui.hpp"
#include "feedback/VrelPlayerSound.hpp"
#include "flow/VrelCharacterUI.hpp"
#include "runner/VrelAttack.hpp"
#include "runner/VrelCharacter.hpp"
#include "runner/VrelCoin.hpp"
#include "runner/VrelEnemy.hpp"
#include "runner/VrelFatalityCamera.hpp"
#include "runner/VrelRandomColor.hpp"
#include "runner/VrelRandomObject.hpp"

namespace content {

namespace {

constexpr float coinCollectAfter = 2; // game seconds a dropped coin lies loose

// The colour's property is a parameter because users differ: enemy parts use _Color1 to _Color3,
// most others _Color. Each call makes a new material, which is then shared by reference.
engine::MaterialRef material(std::string name, std::string shader, std::string_view property,
                             engine::Color color) {
    auto m = std::make_shared<engine::Material>(std::move(name), std::move(shader));
    m->setColor(property, color);
    return m;
}

// The layer is set on each child by hand because the runner's cameras draw only the layers in
// runnerCullingMask; a part left on another layer would not appear. The position is relative to
// the parent.
engine::Object& child(engine::Runtime& rt, engine::Object& parent, const char* name,
                      engine::Vec3 at = {0, 0, 0}) {
    engine::Object& o = rt.create(name, &parent);
    o.layer = RunnerLayer;
    o.transform.localPosition = at;
    return o;
}

// The renderer shares the material and does not copy it, so recolouring that material shows on
// each mesh that uses it.
engine::MeshRenderer& mesh(engine::Object& o, const char* name, const engine::MaterialRef& m) {
    auto& r = o.add<engine::MeshRenderer>();
    r.mesh = name;
    r.sharedMaterial = m;
    return r;
}

// Makes one object per move under the holder and appends to the list in the order of the data, so
// a move's index there matches its place in the file's list.
void addMoves(engine::Runtime& rt, engine::Object& holder, const std::vector<MoveData>& moves,
              std::vector<engine::Ref<VrelAttack>>& out) {
    for (const MoveData& data : moves) {
        engine::Object& o = rt.create(data.name, &holder);
        auto& move = o.add<VrelAttack>();
        // Assigns only the AttackMove part of the component. The data's name has no place in it
        // and goes to the object instead, and the rest of the component keeps its own state.
        static_cast<AttackMove&>(move) = data;
        out.emplace_back(move);
    }
}

std::vector<engine::AudioClip> clips(const std::vector<std::string>& names) {
    std::vector<engine::AudioClip> out;
    for (const auto& n : names)
        out.push_back(engine::AudioClip{n});
    return out;
}

// Weapon models grip at their origin and extend along +Y; turned so they point ahead of a hanging fist.
engine::Object& weaponHolder(engine::Runtime& rt, engine::Object& fist, const RunnerLooks& looks) {
    engine::Object& holder = child(rt, fist, "WeaponHolder", {0, -0.05f, 0});
    // A quarter turn about X carries the model's up axis (0, 1, 0) to (0, 0, 1), which is straight
    // ahead.
    holder.transform.setLocalEulerAngles({90, 0, 0});
    for (const WeaponLook& m : weaponLooks) {
        // The temporary string gives child the terminated text it needs and lives until the call
        // ends; the same holds for the mesh name below.
        engine::Object& model = child(rt, holder, std::string(m.name).c_str());
        model.tag = m.tag;
        mesh(model, std::string(m.mesh).c_str(), looks.weapon);
    }
    // The picker's container is the holder itself, whose only children are the weapon models.
    // Anything else parented to the holder would end up among them.
    auto& picker = holder.add<Vrelmont::VrelRandomObject>();
    picker.objectsContainer = &holder;
    return holder;
}

engine::Text& label(engine::Object& o, float size, engine::Vec2 box, engine::Vec2 at) {
    auto& rect = o.add<engine::UiRect>();
    rect.sizeDelta = box;
    rect.anchoredPosition = at;
    auto& text = o.add<engine::Text>();
    text.fontSize = size;
    return text;
}

// The pivot is on the left edge, so a bar that is made narrower keeps its left end in place and
// loses length on the right. It ignores pointer hits.
engine::UiRect& bar(engine::Object& o, float width, engine::Color color) {
    auto& rect = o.add<engine::UiRect>();
    rect.anchorMin = rect.anchorMax = {0, 0.5f};
    rect.pivot = {0, 0.5f};
    rect.anchoredPosition = {-width * 0.5f, -14};
    rect.sizeDelta = {width, 14};
    auto& image = o.add<engine::Image>();
    image.color = color;
    image.raycastTarget = false;
    return rect;
}

// The floating name and health label over an enemy: a small interface tree placed in the world,
// 1 canvas unit to 0.01 world units.
Vrelmont::VrelCharacterUI& enemyLabel(engine::Runtime& rt, engine::Object& enemy) {
    // In canvas units: at the root's scale of 0.01 the bars are 2 world units wide, and the panel
    // of 220 by 70 measures 2.2 by 0.7.
    constexpr float barWidth = 200;
    // The label hangs from the enemy's root and not from its body, so the scale that buildEnemy
    // gives the body neither enlarges nor lifts it.
    engine::Object& root = child(rt, enemy, "Label", {0, 2.25f, 0});
    root.transform.localScale = engine::Vec3(0.01f);
    auto& ui = root.add<Vrelmont::VrelCharacterUI>();
    engine::Object& panel = child(rt, root, "Panel");
    panel.add<engine::UiRect>().sizeDelta = {barWidth + 20, 70};
    ui.enemyUI = &panel;
    ui.enemyUIAnimator = &panel.add<engine::Animator>("enemyLabel");
    ui.enemyNameText = &label(child(rt, panel, "Name"), 30, {barWidth, 34}, {0, 16});
    // Back, flash and health bar are built with the same width by the same helper, so they lie
    // exactly over one another.
    bar(child(rt, panel, "HealthBack"), barWidth, {0.1f, 0.1f, 0.1f, 0.8f});
    ui.enemyHealthFlash = &bar(child(rt, panel, "HealthFlash"), barWidth, {1, 1, 1, 1});
    ui.enemyHealthBar = &bar(child(rt, panel, "HealthBar"), barWidth, {0.9f, 0.15f, 0.15f, 1});
    ui.enemyHealthText = &label(child(rt, panel, "HealthText"), 22, {barWidth, 24}, {0, -14});
    // Taken from the constant that sized the bars, so the width the component works with and the
    // width of the rectangles cannot drift apart.
    ui.healthBarSize = barWidth;
    return ui;
}

engine::Camera& runnerCamera(engine::Object& o, int depth) {
    auto& camera = o.add<engine::Camera>();
    camera.orthographic = false;
    camera.fieldOfView = 55;
    camera.nearClip = 0.1f;
    camera.farClip = 1200;
    // Full width but half the height of the screen. Both runner cameras use the same half.
    camera.viewport = {0, 0.5f, 1, 0.5f};
    camera.depth = depth;
    camera.cullingMask = runnerCullingMask();
    // True for the main camera, built with depth 0, and false for the fatality camera, built with
    // depth 1. The background colour below therefore matters only for the main one.
    camera.clearsBackground = depth == 0;
    camera.background = {0.55f, 0.75f, 0.95f, 1};
    return camera;
}

engine::ParticleEffect& effect(engine::Object& o, const char* look, engine::Color color, bool loop) {
    auto& e = o.add<engine::ParticleEffect>();
    e.effect = look;
    e.color = color;
    e.loop = loop;
    return e;
}

} // namespace

// Layer n is bit n of the mask. Both layers are needed: figures are built on RunnerLayer, while
// the loose bodies of enemies are given RagdollLayer and would drop out of the picture without its
// bit.
std::uint32_t runnerCullingMask() {
    return (1u << RunnerLayer) | (1u << RagdollLayer);
}

// Materials passed in stay shared with the caller, so later painting shows on what is built here;
// a null one is replaced by a new material. The remaining materials are made afresh on each call.
RunnerLooks makeRunnerLooks(const EnemyCatalog& enemies, engine::MaterialRef sky,
                            engine::MaterialRef building) {
    RunnerLooks looks;
    // The theme manager paints these shared materials; until it does, they show a default theme.
    looks.sky = sky ? std::move(sky) : std::make_shared<engine::Material>("sky", "sky");
    looks.building = building ? std::move(building) : std::make_shared<engine::Material>("building", "rim");
    // The raw pointers are good for the whole loop because looks already holds both materials.
    const std::pair<engine::Material*, std::pair<const char*, engine::Color>> defaults[] = {
        {looks.sky.get(), {"_Color1", {0.98f, 0.80f, 0.62f, 1}}},
        {looks.sky.get(), {"_Color2", {0.36f, 0.55f, 0.92f, 1}}},
        {looks.building.get(), {"_Color", {0.93f, 0.93f, 0.96f, 1}}},
        {looks.building.get(), {"_RimColor", {1.0f, 0.55f, 0.35f, 1}}},
    };
    // Only missing colours are filled in, so a material that was painted before this call keeps
    // its theme.
    for (const auto& [m, colour] : defaults)
        if (!m->hasColor(colour.first))
            m->setColor(colour.first, colour.second);
    looks.windows = material("windows", "unlit", "_Color", {0.25f, 0.35f, 0.5f, 1});
    looks.road = material("road", "lit", "_Color", {1, 1, 1, 1});
    looks.ground = material("ground", "lit", "_Color", {0.55f, 0.74f, 0.45f, 1});
    looks.prop = material("prop", "lit", "_Color", {1, 1, 1, 1});
    looks.coin = material("coin", "lit", "_Color", {1.0f, 0.80f, 0.15f, 1});
    looks.spark = material("spark", "unlit", "_Color", {1.0f, 0.85f, 0.4f, 1});
    looks.weapon = material("weapon", "lit", "_Color", {1, 1, 1, 1});
    looks.wall = material("wall", "lit", "_Color", {1, 1, 1, 1});
    looks.fighterSkin = material("fighter.skin", "lit", "_Color", {0.75f, 0.75f, 0.75f, 1});
    looks.fighterBottom = material("fighter.bottom", "lit", "_Color", {0.15f, 0.25f, 0.55f, 1});
    looks.hair = material("hair", "lit", "_Color", {0.18f, 0.12f, 0.08f, 1});
    looks.shoes = material("shoes", "lit", "_Color", {0.12f, 0.12f, 0.12f, 1});
    // One set of three materials per kind, shared by all enemies of that kind. They start with the
    // first colour of each list, so skinColors, topColors and bottomColors must each hold at least
    // one entry: front() on an empty vector is undefined.
    for (const auto& [kind, data] : enemies.kinds)
        looks.enemies[kind] = {
            material("enemy." + kind + ".skin", "lit", "_Color1", data.skinColors.front()),
            material("enemy." + kind + ".top", "lit", "_Color2", data.topColors.front()),
            material("enemy." + kind + ".bottom", "lit", "_Color3", data.bottomColors.front())};
    return looks;
}

// Builds one enemy from its data. The order matters in places: the figure must exist before the
// loose body, the weapon holder and the colour picker, which all attach to or point at its parts.
engine::Object& buildEnemy(engine::Runtime& rt, engine::Object* parent, const EnemyData& data,
                           const RunnerLooks& looks, bool lastEnemy) {
    engine::Object& root = rt.create("Enemy " + data.kind, parent);
    root.layer = RunnerLayer;
    auto& enemy = root.add<Vrelmont::VrelEnemy>();
    enemy.thisAnimator = &root.add<engine::Animator>("enemy");
    enemy.names = data.names;
    enemy.health = data.health;
    enemy.rotateSpeed = data.rotateSpeed;
    enemy.attackRateMin = data.attackRateMin;
    enemy.attackRateMax = data.attackRateMax;
    enemy.firstAttackChance = data.firstAttackChance;
    enemy.damageMultiplier = data.damageMultiplier;
    enemy.comboChance = data.comboChance;
    enemy.comboLength = data.comboLength;
    enemy.minDropAmount = data.minDropAmount;
    enemy.maxDropAmount = data.maxDropAmount;
    enemy.coinsOnHit = data.coinsOnHit;
    enemy.soundHit = clips(data.soundHit);
    enemy.soundDie = clips(data.soundDie);
    enemy.lastEnemy = lastEnemy;
    addMoves(rt, child(rt, root, "Moves"), data.moves, enemy.attacks);

    // at() does not add a missing entry, so the looks must have been made from a catalogue that
    // contains this kind.
    const RunnerLooks::EnemyMaterials& own = looks.enemies.at(data.kind);
    Figure figure =
        buildFigure(rt, root, {own.skin, own.top, own.bottom, looks.hair, looks.shoes}, RunnerLayer);
    // Only the body is scaled. The label and the puff hang from the root and keep their size on a
    // large or small enemy.
    figure.body->transform.localScale = engine::Vec3(data.scale);
    std::vector<engine::Rigidbody*> bodies = addLooseBody(rt, figure, RagdollLayer);
    // The first body in the list becomes the enemy's own, so addLooseBody has to return at least
    // one.
    enemy.thisRigidbody = bodies.front();
    // The last enemy always falls loose: the chase camera needs its body. It vanishes with the
    // same puff as the others, only once the chase is over.
    if (data.vanishes || lastEnemy) {
        engine::Object& puff = child(rt, root, "Puff", {0, 1, 0});
        effect(puff, "explosion", {0.9f, 0.9f, 1, 1}, false).playOnAwake = true;
        // The puff waits inactive; with playOnAwake set, switching the object on is what starts
        // it.
        puff.setActive(false);
        // An enemy gets one of the two set-ups, not both. The last one has only chaseEndEffect,
        // even if its kind vanishes, so bodyToHide stays unset and its death does not take away
        // the body the chase follows.
        if (lastEnemy) {
            enemy.chaseEndEffect = &puff;
        } else {
            enemy.bodyToHide = figure.body;
            enemy.deathEffect = &puff;
        }
    }
    // The holder and the flag are set together, so hasWeapon is not raised here without a holder
    // to go with it.
    if (data.armed) {
        enemy.weaponHolder = &weaponHolder(rt, *figure.fistR, looks);
        enemy.hasWeapon = true;
    }
    enemy.enemyUI = &enemyLabel(rt, root);

    // Slots 1 to 3 follow the _Color1 to _Color3 properties given to the materials in
    // makeRunnerLooks: skin by the head, top by the torso, bottom by the pelvis. The full colour
    // lists go in here, where the materials began with just the first of each.
    auto& colours = root.add<Vrelmont::VrelRandomColor>();
    colours.mesh1 = figure.head->get<engine::MeshRenderer>();
    colours.colors1 = data.skinColors;
    colours.mesh2 = figure.torso->get<engine::MeshRenderer>();
    colours.colors2 = data.topColors;
    colours.mesh3 = figure.pelvis->get<engine::MeshRenderer>();
    colours.colors3 = data.bottomColors;
    return root;
}

// The closure holds shared pointers by value, so the data and looks live as long as any copy of
// the template, even after the caller lets go of its own. Both must be non-null: the data is read
// here for the name, and the looks on each build.
engine::Template enemyTemplate(std::shared_ptr<const EnemyData> data,
                               std::shared_ptr<const RunnerLooks> looks, bool lastEnemy) {
    return {"Enemy " + data->kind,
            [data, looks, lastEnemy](engine::Runtime& rt, engine::Object* parent) -> engine::Object& {
                return buildEnemy(rt, parent, *data, *looks, lastEnemy);
            }};
}

engine::Template coinTemplate(std::shared_ptr<const RunnerLooks> looks) {
    return {"Coin", [looks](engine::Runtime& rt, engine::Object* parent) -> engine::Object& {
                engine::Object& root = rt.create("Coin", parent);
                root.layer = RunnerLayer;
                engine::Object& disc = child(rt, root, "Disc");
                // The scale sits on the disc and not on the root, so it leaves the collider alone;
                // on the root it would shrink the radius of 0.2 to 0.08.
                disc.transform.localScale = engine::Vec3(0.4f);
                mesh(disc, "coin", looks->coin);
                auto& shape = root.add<engine::SphereCollider>();
                shape.radius = 0.2f;
                shape.bounciness = 0.45f;
                auto& body = root.add<engine::Rigidbody>();
                body.mass = 0.1f;
                // The coin starts kinematic, so gravity and impacts do not move it until this is
                // switched off.
                body.isKinematic = true;
                auto& coin = root.add<VrelCoin>();
                // The last enemy falls only about 5 s of game time before the next level loads
                // (1 s standing, the run to the end, 3 s after the win), and a coin still loose
                // when the scene goes is never counted.
                coin.collectAfter = coinCollectAfter;
                coin.thisAnimator = &root.add<engine::Animator>("coin");
                coin.soundBounce = {"coinBounce"};
                coin.soundPickup = {"coinPickup"};
                return root;
            }};
}

engine::Template fatalityCameraTemplate() {
    return {"FatalityCamera", [](engine::Runtime& rt, engine::Object* parent) -> engine::Object& {
                engine::Object& root = rt.create("FatalityCamera", parent);
                root.layer = RunnerLayer;
                auto& rig = root.add<VrelFatalityCamera>();
                engine::Object& camera = child(rt, root, "Camera");
                // Depth 1 places this camera after the main one, which has depth 0.
                runnerCamera(camera, 1);
                // The rig is on the root and the camera on a child, so the two can be moved
                // separately.
                rig.cameraTransform = &camera;
                return root;
            }};
}

// Builds the fighter at the top of the scene, with no parent. The returned pointers only refer to
// objects the runtime created; the caller does not delete them.
BuiltFighter buildFighter(engine::Runtime& rt, const FighterData& data, const RunnerLooks& looks) {
    engine::Object& root = rt.create("Fighter");
    root.layer = RunnerLayer;
    root.tag = "Player";
    auto& fighter = root.add<Vrelmont::VrelCharacter>();
    fighter.thisAnimator = &root.add<engine::Animator>("fighter");
    // Faults in the step sounds are logged as errors and do not stop the build; the fighter takes
    // whatever sounds were loaded.
    std::vector<std::string> soundProblems;
    root.add<VrelPlayerSound>().stepSounds = loadStepSounds(rt.resources(), soundProblems);
    for (const auto& problem : soundProblems)
        rt.log().error(problem);
    fighter.healthMax = data.healthMax;
    fighter.moveSpeed = data.moveSpeed;
    fighter.rotateSpeed = data.rotateSpeed;
    fighter.defaultStats = data.defaultStats;
    // The same material also covers the figure's skin and top below, so a change to it recolours
    // both at once.
    fighter.playerMaterial = looks.fighterSkin;
    fighter.crashAnimations = {"Hurt1", "Hurt2"};
    // Only the recipe is stored; no fatality camera exists until the template is used.
    fighter.fatalityCamera = fatalityCameraTemplate();

    // Each group of moves has its own holder object and its own list, so equal names in two groups
    // do not share a parent.
    engine::Object& moves = child(rt, root, "Moves");
    addMoves(rt, child(rt, moves, "Fist"), data.fistAttacks, fighter.fistAttacks);
    addMoves(rt, child(rt, moves, "Kick"), data.kickAttacks, fighter.kickAttacks);
    addMoves(rt, child(rt, moves, "Sword"), data.swordAttacks, fighter.swordAttacks);
    addMoves(rt, child(rt, moves, "Weapon"), data.weaponAttacks, fighter.weaponAttacks);

    Figure figure = buildFigure(
        rt, root, {looks.fighterSkin, looks.fighterSkin, looks.fighterBottom, looks.hair, looks.shoes},
        RunnerLayer);
    // The same holder that armed enemies get, here with an animator on the holder itself, which
    // leaves its children purely weapon models.
    engine::Object& holder = weaponHolder(rt, *figure.fistR, looks);
    holder.add<engine::Animator>("weaponHolder");
    fighter.weaponObject = &holder;

    // Left before right: in both handAnimators and multiplierEffects index 0 is the left fist and
    // index 1 the right, so one index serves both lists.
    for (engine::Object* fist : {figure.fistL, figure.fistR}) {
        engine::Object& glow = child(rt, *fist, "Glow", {0, -0.05f, 0});
        // At zero scale the glow cannot be seen until something, such as its animator, enlarges
        // it.
        glow.transform.localScale = engine::Vec3(0);
        mesh(glow, "effect.spark", looks.spark);
        fighter.handAnimators.emplace_back(&glow.add<engine::Animator>("hand"));
        fighter.multiplierEffects.emplace_back(
            &effect(child(rt, *fist, "Multiplier"), "glow", {1, 0.6f, 0.1f, 1}, true));
    }
    fighter.dashEffect = &effect(child(rt, *figure.pelvis, "Dash"), "trail", {1, 1, 1, 0.8f}, true);
    // Hung from the root and not from a part of the figure, so it stays 1.2 above the fighter's
    // origin whatever pose the limbs take.
    fighter.collectPoint = &child(rt, root, "CollectPoint", {0, 1.2f, 0});

    // As a child of the fighter the camera follows its moves and turns. From 3.1 up and 5.2
    // behind, a downward tilt of 18 degrees drops the line of sight by about 1.7 by the time it
    // reaches the fighter, so it passes about 1.4 above the fighter's origin.
    engine::Object& camera = child(rt, root, "MainCamera", {0, 3.1f, -5.2f});
    camera.tag = "MainCamera";
    camera.transform.setLocalEulerAngles({18, 0, 0});
    runnerCamera(camera, 0);
    return {&root, &camera};
}

} // namespace content
