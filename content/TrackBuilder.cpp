/*
 * Builds one track as a tree of objects under a root that carries a VrelSection. The template made
 * at the end holds a creation function; running it loads the track data, logs its problems, and
 * then adds scenery, waypoints with their enemies, and obstacles. Most of the objects come from
 * piece(), which places a node under its parent and gives it a mesh if one is named.
 */
#include "content/TrackBuilder.hpp"

#include "content/Assembly.hpp"
#include "engine/Physics3D.hpp"
#include "runner/VrelEnemy.hpp"
#include "runner/VrelObstacle.hpp"
#include "runner/VrelSection.hpp"
#include "runner/VrelWaypoint.hpp"

#include <cmath>
#include <string>

namespace content {

namespace {

// The bound on road length in content/TuningFields.hpp counts on this value: 4000 units make 1000
// tiles. Shorter tiles would raise that number.
constexpr float roadTileLength = 4;

// Position, scale and turn are local to the parent, with the turn in degrees about the vertical
// axis. An empty mesh name gives a bare node without a renderer, used as a pivot or a holder, and
// the material is then ignored.
engine::Object& piece(engine::Runtime& rt, engine::Object& parent, const std::string& name,
                      const std::string& mesh, const engine::MaterialRef& material, engine::Vec3 at,
                      engine::Vec3 scale, float turn) {
    engine::Object& o = rt.create(name, &parent);
    o.layer = RunnerLayer;
    o.transform.localPosition = at;
    o.transform.localScale = scale;
    o.transform.setLocalEulerAngles({0, turn, 0});
    if (!mesh.empty()) {
        auto& r = o.add<engine::MeshRenderer>();
        r.mesh = mesh;
        r.sharedMaterial = material;
    }
    return o;
}

// Measured from +Z towards +X, hence x before z in atan2: a step of (3, 0, 3) gives 45 degrees.
// Height plays no part, and two equal points give 0.
float headingTo(engine::Vec3 from, engine::Vec3 to) {
    engine::Vec3 d = to - from;
    return glm::degrees(std::atan2(d.x, d.z));
}

void buildScenery(engine::Runtime& rt, engine::Object& root, const TrackData& track,
                  const RunnerLooks& looks) {
    engine::Object& scenery = rt.create("Scenery", &root);
    float length = track.roadEnd - track.roadStart;
    float middle = (track.roadStart + track.roadEnd) * 0.5f;
    piece(rt, scenery, "Ground", "track.ground", looks.ground, {0, -0.02f, middle},
          {track.groundWidth, 1, length + 40}, 0);
    // Tiles are placed by their centres, and the last one may run past the end: a road from 0 to
    // 10 gets centres at 2, 6 and 10, so it reaches 12.
    for (float z = track.roadStart; z < track.roadEnd; z += roadTileLength)
        piece(rt, scenery, "Road", "track.road", looks.road, {0, 0, z + roadTileLength * 0.5f},
              {track.roadWidth, 1, roadTileLength}, 0);
    // One flat floor for coins and loose bodies to land on.
    engine::Object& floor = piece(rt, scenery, "Floor", "", nullptr, {0, -0.5f, middle}, {1, 1, 1}, 0);
    // The box is 1 high and centred at -0.5, which puts its top at height 0, level with the road.
    // For a road from 0 to 10 it is 50 long and spans -20 to 30.
    floor.add<engine::BoxCollider>().size = {track.groundWidth, 1, length + 40};

    for (const PieceData& b : track.buildings) {
        engine::Object& building =
            piece(rt, scenery, "Building", b.mesh, looks.building, b.position, b.size, b.turn);
        // As a child of the building, the overlay is scaled by the building's size. On a building
        // 10 wide and 8 deep, the offset of 0.505 becomes 4.04 and the width factor of 0.9 becomes
        // 9.
        if (b.windows)
            // The facade overlay stands just in front of the building's face.
            piece(rt, building, "Windows", "building.windows", looks.windows, {0, 0, 0.505f},
                  {0.9f, 0.95f, 1}, 0);
    }
    for (const PieceData& p : track.props)
        piece(rt, scenery, "Prop", p.mesh, looks.prop, p.position, p.size, p.turn);
}

// Makes an intact and a broken form under one root and hands both to the VrelObstacle. The trigger
// sits on the root, so it belongs to neither form.
void buildObstacle(engine::Runtime& rt, engine::Object& parent, const ObstacleData& data,
                   const RunnerLooks& looks, int index) {
    engine::Object& root = piece(rt, parent, "Obstacle " + std::to_string(index), "", nullptr, data.position,
                                 {1, 1, 1}, data.turn);
    auto& trigger = root.add<engine::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = data.size;
    // Raised by half the height so that the box stands on the root's position: a height of 2 spans
    // 0 to 2.
    trigger.center = {0, data.size.y * 0.5f, 0};
    auto& obstacle = root.add<Vrelmont::VrelObstacle>();
    obstacle.destroySound = {"obstacleBreak"};
    obstacle.wholeObject = &piece(rt, root, "Whole", "obstacle.wall", looks.wall, {0, 0, 0},
                                  {data.size.x, data.size.y, data.size.z / 0.24f}, 0);
    engine::Object& broken = piece(rt, root, "Broken", "", nullptr, {0, 0, 0}, {1, 1, 1}, 0);
    auto& dust = broken.add<engine::ParticleEffect>();
    dust.effect = "dust";
    dust.playOnAwake = true;
    dust.color = {0.8f, 0.7f, 0.6f, 1};
    // Five bricks fan out around the middle. For a width of 2 they lie at -0.88, -0.44, 0, 0.44
    // and 0.88 across, alternate between 0.4 and 0.65 in depth, and turn from -50 to 50 degrees.
    for (int i = 0; i < 5; ++i) {
        float across = (static_cast<float>(i) - 2) * data.size.x * 0.22f;
        piece(rt, broken, "Brick", "obstacle.wall", looks.wall,
              {across, 0, 0.4f + 0.25f * static_cast<float>(i % 2)}, {0.3f, 0.25f, 0.8f},
              25.0f * static_cast<float>(i - 2));
    }
    // Starts inactive so that the intact wall shows alone.
    broken.setActive(false);
    obstacle.destroyEffect = &broken;
}

// The looks come as a shared pointer because the spawn templates made here keep it for later use.
engine::Object& buildSection(engine::Runtime& rt, engine::Object* parent, int levelID,
                             const EnemyCatalog& enemies, const std::shared_ptr<const RunnerLooks>& looks) {
    std::vector<std::string> problems;
    TrackData track = loadTrack(rt.resources(), levelID, enemies, problems);
    for (const std::string& p : problems)
        rt.log().error(p);
    // Thrown before the first object is created, so a failed track leaves no half-built tree
    // behind.
    if (track.waypoints.empty())
        throw engine::SetupError("track " + std::to_string(levelID) + " has no usable waypoint");

    engine::Object& root = rt.create("Track " + std::to_string(levelID), parent);
    root.layer = RunnerLayer;
    auto& section = root.add<VrelSection>();
    buildScenery(rt, root, track, *looks);

    // Starts at a value no index reaches, so a track without enemies marks none as last. With
    // enemies at waypoints 1 and 3 of five, it ends at 3; list order decides, not position.
    std::size_t lastGuarded = track.waypoints.size();
    for (std::size_t i = 0; i < track.waypoints.size(); ++i)
        if (!track.waypoints[i].guard.empty() || !track.waypoints[i].spawn.empty())
            lastGuarded = i;

    engine::Object& holder = rt.create("Waypoints", &root);
    engine::Object& guards = rt.create("Enemies", &root);
    section.waypointsHolder = &holder;
    for (std::size_t i = 0; i < track.waypoints.size(); ++i) {
        const WaypointData& w = track.waypoints[i];
        // The final waypoint has no next one and keeps the direction of arrival; a lone waypoint
        // faces 0. Points (0, 0, 0), (5, 0, 5) and (5, 0, 10) get 45, 0 and 0 degrees.
        float heading = i + 1 < track.waypoints.size()
                            ? headingTo(w.position, track.waypoints[i + 1].position)
                        : i > 0 ? headingTo(track.waypoints[i - 1].position, w.position)
                                : 0;
        engine::Object& point =
            piece(rt, holder, "Waypoint " + std::to_string(i), "", nullptr, w.position, {1, 1, 1}, heading);
        auto& waypoint = point.add<VrelWaypoint>();
        bool last = i == lastGuarded;
        // A guard takes precedence: the spawn name is looked at only when no guard is named.
        if (!w.guard.empty()) {
            // Placed as a spawned guard would stand: guardDistance on along +Z, facing back.
            engine::Object& enemy = buildEnemy(rt, &guards, *enemies.find(w.guard), *looks, last);
            // The guard hangs under "Enemies", not under its waypoint, so the waypoint's heading
            // doesn't turn this offset.
            enemy.transform.localPosition = w.position + engine::Vec3(0, 0, VrelWaypoint::guardDistance);
            enemy.transform.setLocalEulerAngles({0, 180, 0});
            waypoint.enemy = enemy.get<Vrelmont::VrelEnemy>();
        } else if (!w.spawn.empty()) {
            // The template gets its own copy of the enemy data, as it can be used after this
            // function has returned.
            waypoint.spawnEnemy =
                enemyTemplate(std::make_shared<const EnemyData>(*enemies.find(w.spawn)), looks, last);
        }
    }

    engine::Object& obstacles = rt.create("Obstacles", &root);
    for (std::size_t i = 0; i < track.obstacles.size(); ++i)
        buildObstacle(rt, obstacles, track.obstacles[i], *looks, static_cast<int>(i));
    return root;
}

} // namespace

// Reads no file itself. The track is loaded anew at each creation, so a set-up error surfaces
// there and not here.
engine::Template sectionTemplate(int levelID, std::shared_ptr<const EnemyCatalog> enemies,
                                 std::shared_ptr<const RunnerLooks> looks) {
    // The lambda captures the shared pointers by value, which keeps the catalogue and the looks
    // alive as long as the template.
    return {"Track " + std::to_string(levelID),
            [levelID, enemies, looks](engine::Runtime& rt, engine::Object* parent) -> engine::Object& {
                return buildSection(rt, parent, levelID, *enemies, looks);
            }};
}

} // namespace content
