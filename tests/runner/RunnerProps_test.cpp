/*
 * Tests the smaller things around a fight: coins, damage numbers, breakable obstacles, weapon
 * holders and random colours. Each test builds its objects through the fixture, steps the runtime
 * or calls the component directly, and reads the result from fields, the animation and sound logs
 * or the saved preferences. Where a component may choose at random, the test checks a range,
 * offers a single choice or compares with whatever was picked.
 */
#include "tests/runner/RunnerFixture.hpp"

#include "engine/Physics3D.hpp"
#include "engine/Ui.hpp"
#include "runner/Placement.hpp"
#include "runner/VrelCoin.hpp"
#include "runner/VrelFlyOff.hpp"
#include "runner/VrelObstacle.hpp"
#include "runner/VrelRandomColor.hpp"
#include "runner/VrelRandomObject.hpp"

namespace runner_test {
namespace {

using Vrelmont::VrelCharacter;

class RunnerProps : public RunnerFixture {};

// Follows one coin along a timeline: still uncollected at 5.9 s, picked up by 6.05 s, saved by
// 6.15 s and removed by 6.4 s. The steps are cut this finely to show the order of those events, so
// a change to the coin's timing means moving them too.
TEST_F(RunnerProps, ACoinBouncesThenFliesToTheFighterAndCountsOnce) {
    makeAudio();
    VrelCharacter& fighter = makeFighter();
    fighter.collectPoint->transform.localPosition = {0, 1, 0};
    build([](engine::Runtime& rt) -> engine::Object& {
        engine::Object& floor = rt.create("Floor");
        // The box is 1 high and centred at -0.5, which puts the top of the floor at y 0.
        floor.transform.localPosition = {0, -0.5f, 0};
        floor.add<engine::BoxCollider>().size = {40, 1, 40};
        return floor;
    });
    step();
    engine::Object& coin = runner::instantiateAt(rt(), coinTemplate(), {0, 2, 3}, engine::Quat(1, 0, 0, 0));
    // The coin removes itself later on. The Ref then turns false, whereas the plain reference
    // above must not be used after that.
    engine::Ref<engine::Object> coinRef = &coin;
    engine::Vec3 v = coin.get<engine::Rigidbody>()->velocity();
    // The launch is checked against a range on each axis: always up and towards +z, but to either
    // side in x.
    EXPECT_TRUE(v.x >= -1.5f && v.x <= 3.5f && v.y >= 1.5f && v.y <= 3.5f && v.z >= 1.5f && v.z <= 3.5f);
    // Both logs are emptied at launch, so the counts below belong to this coin's flight.
    rt().audio().clearPlayed();
    takePlayed();

    stepSeconds(5.9f);
    int bounces = countPlayed(takePlayed(), "Coin: Bounce");
    EXPECT_GE(bounces, 1) << "it lands on the floor";
    int bounceClips = 0;
    // The sound log may hold other clips, so bounces are picked out by name. Their number must
    // equal the animation count: one sound for one bounce.
    for (const auto& p : rt().audio().played())
        if (p.clip == "coinBounce") {
            ++bounceClips;
            EXPECT_EQ(p.pitch, 1);
        }
    EXPECT_EQ(bounceClips, bounces);
    EXPECT_EQ(fighter.coins, 0);

    stepSeconds(0.15f);
    EXPECT_EQ(countPlayed(takePlayed(), "Coin: Pickup"), 1);
    EXPECT_EQ(rt().audio().played().back().clip, "coinPickup");
    stepSeconds(0.1f);
    // The saved total already includes the coin while its object still exists, so the count does
    // not depend on the removal.
    EXPECT_EQ(rt().prefs().getInt("coins", 0), 1);
    EXPECT_TRUE(coinRef);
    stepSeconds(0.25f);
    EXPECT_FALSE(coinRef) << "gone 0.2 s after it counted";
    EXPECT_EQ(fighter.coins, 1);
}

// The expected sizeClass, 0 to 4, decides both the scale and the index into the colours.
struct FlyOffCase {
    int damage;
    int sizeClass;
};

TEST_F(RunnerProps, ADamageNumberIsSizedAndColouredByItsAmount) {
    // The amounts sit on both sides of each limit: 5 and 6, 10 and 11, 20 and 21, 50 and 51. A
    // damage of 10 falls in class 1, so the scale is 0.8 + 0.05 = 0.85 and the red value 0.1.
    const FlyOffCase cases[] = {{5, 0},  {6, 1},  {10, 1}, {11, 2}, {20, 2},
                                {21, 3}, {50, 3}, {51, 4}, {999, 4}};
    for (const FlyOffCase& c : cases) {
        engine::Object& o = build([](engine::Runtime& rt) -> engine::Object& {
            engine::Object& number = rt.create("Number");
            number.add<engine::UiRect>();
            auto& f = number.add<Vrelmont::VrelFlyOff>();
            f.text = &number.add<engine::Text>();
            // Red rises by 0.1 per entry, so the colour read back tells which index was used. Five
            // entries cover classes 0 to 4.
            for (int i = 0; i < 5; ++i)
                f.colors.push_back({0.1f * static_cast<float>(i), 0, 0, 1});
            return number;
        });
        auto& flyOff = *o.get<Vrelmont::VrelFlyOff>();
        flyOff.Throw(c.damage, 0);
        SCOPED_TRACE(c.damage);
        EXPECT_EQ(flyOff.text->text, std::to_string(c.damage));
        EXPECT_FLOAT_EQ(o.transform.localScale.x, 0.8f + 0.05f * static_cast<float>(c.sizeClass));
        EXPECT_FLOAT_EQ(flyOff.text->color.r, 0.1f * static_cast<float>(c.sizeClass));
    }
}

TEST_F(RunnerProps, WithNoForceTheNumberRisesStraightAndPeaksAtItsLaunchSpeedOverGravity) {
    engine::Object& o = build([](engine::Runtime& rt) -> engine::Object& {
        engine::Object& number = rt.create("Number");
        number.add<engine::UiRect>();
        auto& f = number.add<Vrelmont::VrelFlyOff>();
        f.text = &number.add<engine::Text>();
        f.colors.assign(5, engine::Color::white());
        return number;
    });
    auto& flyOff = *o.get<Vrelmont::VrelFlyOff>();
    flyOff.Throw(3, 0);
    float launch = flyOff.throwDirection.y;
    EXPECT_TRUE(launch >= 250 && launch <= 500);
    EXPECT_EQ(flyOff.throwDirection.x, 0);
    // The time to the peak is launch speed over gravity, here 1000: a launch of 250 peaks at 0.25
    // s and one of 500 at 0.5 s.
    float peakAt = launch / 1000;
    auto& rect = *o.get<engine::UiRect>();
    float best = 0, bestTime = 0;
    // 89 frames at 60 a second last about 1.5 s, well past the latest peak. The strict comparison
    // keeps the first frame that reached the greatest height.
    for (int i = 1; i < 90; ++i) {
        step();
        if (rect.anchoredPosition.y > best) {
            best = rect.anchoredPosition.y;
            bestTime = static_cast<float>(i) / 60;
        }
    }
    EXPECT_EQ(rect.anchoredPosition.x, 0);
    // Movement advances in whole frames, so the highest one may miss the exact peak; two frames,
    // about 0.033 s, are allowed.
    EXPECT_NEAR(bestTime, peakAt, 2.0f / 60);
}

struct KnockCase {
    const char* name;
    float mass;
    engine::Vec3 velocity;
    bool breaks;
};

class ObstacleKnock : public RunnerProps, public testing::WithParamInterface<KnockCase> {};

TEST_P(ObstacleKnock, OnlyAHeavyMovingBodyBreaksItOnce) {
    const KnockCase& c = GetParam();
    makeAudio();
    engine::Object& wall = build([](engine::Runtime& rt) -> engine::Object& {
        engine::Object& o = rt.create("Obstacle");
        o.transform.localPosition = {0, 1, 5};
        auto& trigger = o.add<engine::BoxCollider>();
        // As a trigger the wall reports the body without stopping it, so the outcome rests on the
        // obstacle's own rule.
        trigger.isTrigger = true;
        trigger.size = {4, 2, 0.5f};
        auto& obstacle = o.add<Vrelmont::VrelObstacle>();
        obstacle.destroySound = {"obstacleBreak"};
        obstacle.wholeObject = &rt.create("Whole", &o);
        obstacle.destroyEffect = &rt.create("Broken", &o);
        obstacle.destroyEffect->setActive(false);
        return o;
    });
    engine::Object& ball = build([&](engine::Runtime& rt) -> engine::Object& {
        engine::Object& o = rt.create("Body");
        // The wall spans z 4.75 to 5.25. A moving body starts at z 3 and, with its radius of 0.3,
        // has 1.45 to cover, about 0.07 s at speed 20. A resting one starts inside the wall, since
        // it would never get there by itself.
        o.transform.localPosition = {0, 1, c.velocity.z > 0 ? 3.0f : 5.0f};
        o.add<engine::SphereCollider>().radius = 0.3f;
        auto& body = o.add<engine::Rigidbody>();
        body.mass = c.mass;
        // Without gravity the resting body really stays at rest and the moving one keeps its
        // height.
        body.useGravity = false;
        return o;
    });
    step();
    ball.get<engine::Rigidbody>()->setVelocity(c.velocity);
    rt().audio().clearPlayed();
    stepSeconds(0.5f);
    auto& obstacle = *wall.get<Vrelmont::VrelObstacle>();
    EXPECT_EQ(obstacle.isDead, c.breaks);
    EXPECT_EQ(obstacle.wholeObject->activeSelf(), !c.breaks);
    EXPECT_EQ(obstacle.destroyEffect->activeSelf(), c.breaks);
    int sounds = 0;
    for (const auto& p : rt().audio().played())
        sounds += p.clip == "obstacleBreak";
    EXPECT_EQ(sounds, c.breaks ? 1 : 0);
    // Called after the counts are taken. For the case that broke, this is a second break and must
    // leave it dead; for the others it is the first.
    obstacle.Destroy();
    EXPECT_EQ(obstacle.isDead, true);
}

// Mass 2 breaks the wall and mass 1 at the same speed does not, so exactly 1 is too light. Mass 5
// at rest shows that weight alone is not enough. The names become part of the test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ObstacleKnock,
                         testing::Values(KnockCase{"HeavyAndFast", 2, {0, 0, 20}, true},
                                         KnockCase{"MassOfOne", 1, {0, 0, 20}, false},
                                         KnockCase{"AtRest", 5, {0, 0, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerProps, ObstacleHealthBreaksAtZero) {
    engine::Object& o = build([](engine::Runtime& rt) -> engine::Object& {
        engine::Object& root = rt.create("Obstacle");
        auto& obstacle = root.add<Vrelmont::VrelObstacle>();
        obstacle.wholeObject = &rt.create("Whole", &root);
        obstacle.destroyEffect = &rt.create("Broken", &root);
        return root;
    });
    auto& obstacle = *o.get<Vrelmont::VrelObstacle>();
    // Two losses of 4 leave 2, which means a start of 10. The final loss of 10 exceeds what is
    // left, so going past zero must break it as well.
    obstacle.ChangeHealth(-4);
    obstacle.ChangeHealth(-4);
    EXPECT_FLOAT_EQ(obstacle.health, 2);
    EXPECT_FALSE(obstacle.isDead);
    obstacle.ChangeHealth(-10);
    EXPECT_TRUE(obstacle.isDead);
}

TEST_F(RunnerProps, AWeaponHolderShowsOneModelAndNamingArmsTheFightersCurrentWeapon) {
    // The fighter and the bar have to exist before ShowWeaponName(), which arms the one and writes
    // its text on the other.
    VrelCharacter& fighter = makeFighter();
    WeaponProgressBar& bar = makeWeaponBar();
    bar.weaponText = build([](engine::Runtime& rt) -> engine::Object& {
                         engine::Object& o = rt.create("WeaponText");
                         o.add<engine::Text>();
                         return o;
                     }).get<engine::Text>();
    engine::Object& holder = build([](engine::Runtime& rt) -> engine::Object& {
        engine::Object& o = rt.create("Holder");
        for (const char* name : {"BAT", "SWORD", "PIPE"})
            rt.create(name, &o);
        // The holder is its own container, so the models to choose from are the three children
        // made above.
        o.add<Vrelmont::VrelRandomObject>().objectsContainer = &o;
        return o;
    });
    auto shown = [&] {
        int count = 0;
        for (engine::Object* model : holder.children())
            count += model->activeSelf();
        return count;
    };
    EXPECT_EQ(shown(), 1);
    EXPECT_FALSE(fighter.currentWeapon) << "the first pick only shows a model";
    auto& picker = *holder.get<Vrelmont::VrelRandomObject>();
    picker.ShowWeaponName();
    EXPECT_EQ(shown(), 1);
    ASSERT_TRUE(fighter.currentWeapon);
    EXPECT_TRUE(fighter.currentWeapon->activeSelf());
    // Any of the three may be picked, so the text is compared with the name of the weapon the
    // fighter got.
    EXPECT_EQ(WeaponProgressBar::Instance->weaponText->text, fighter.currentWeapon->name);
}

TEST_F(RunnerProps, RandomColoursDressEachCharacterInItsOwnMaterial) {
    auto shared = std::make_shared<engine::Material>("enemy.top");
    // Used for two enemies whose parts all start on the same material; a component that coloured
    // it in place would dress both and change the source.
    auto dressed = [&](engine::Runtime& rt) -> engine::Object& {
        engine::Object& o = rt.create("Enemy");
        engine::MeshRenderer* parts[3];
        for (int i = 0; i < 3; ++i) {
            parts[i] = &rt.create("Part", &o).add<engine::MeshRenderer>();
            parts[i]->sharedMaterial = shared;
        }
        auto& colours = o.add<Vrelmont::VrelRandomColor>();
        colours.mesh1 = parts[0];
        colours.mesh2 = parts[1];
        colours.mesh3 = parts[2];
        // One colour per list makes the random choice certain.
        colours.colors1 = {{1, 0, 0, 1}};
        colours.colors2 = {{0, 1, 0, 1}};
        colours.colors3 = {{0, 0, 1, 1}};
        return o;
    };
    engine::Object& a = build(dressed);
    engine::Object& b = build(dressed);
    step();
    for (engine::Object* enemy : {&a, &b}) {
        // All three colours are read from the first part's material, under separate property
        // names.
        const engine::Material& m = *enemy->child(0)->get<engine::MeshRenderer>()->sharedMaterial;
        EXPECT_EQ(m.color("_Color1"), (engine::Color{1, 0, 0, 1}));
        EXPECT_EQ(m.color("_Color2"), (engine::Color{0, 1, 0, 1}));
        EXPECT_EQ(m.color("_Color3"), (engine::Color{0, 0, 1, 1}));
    }
    EXPECT_NE(a.child(0)->get<engine::MeshRenderer>()->sharedMaterial,
              b.child(0)->get<engine::MeshRenderer>()->sharedMaterial);
    EXPECT_FALSE(shared->hasColor("_Color1")) << "the shared material keeps its colours";
}

} // namespace
} // namespace runner_test
