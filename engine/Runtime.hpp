#pragma once

#include "engine/Audio.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Object.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Prefs.hpp"
#include "engine/Random.hpp"
#include "engine/Resources.hpp"
#include "engine/Scheduler.hpp"
#include "engine/Services.hpp"
#include "engine/Time.hpp"
#include "engine/UpdateList.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationLibrary;
class Camera;
class Physics3D;
class UiSystem;

// A recipe for an object tree: builds it under a parent and returns its root. Instantiating runs
// the recipe, then the creation hooks of the whole new tree, so hooks see every field set.
struct Template {
    std::string name;
    std::function<Object&(Runtime&, Object* parent)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// The engine: the scene's objects, the clocks, the scheduler and the platform services.
//
// One frame (frame()), in this order:
//  1. pause: the game pauses or goes on, as the pause holders asked during the last frame;
//  2. clocks: real delta (clamped), game delta = real delta x time scale; the music's dip under
//     impacts moves along in real time, held while paused;
//  3. start hooks of components created and enabled since the last frame;
//  4. input: one pointer transition and one key; interface clicks, keyboard menus, then
//     press/enter on 2D colliders;
//  5. physics: fixed 1/60 s steps of game time (so slow motion slows it), contact hooks;
//  6. every-frame hooks (update), in object creation order, then in the order each object's
//     components were added;
//  7. delayed calls by name that are due (game time);
//  8. timed routines whose wait is over (game time, real time, next frame, condition, routine);
//  9. drawing (the front-end's callback);
// 10. end-of-frame routines;
// 11. destruction of what was destroyed this frame, then a requested scene load (changed
//     preferences are written before it), then changed preferences are handed to the writer
//     thread if a second of real time has passed since the last write.
// Objects created during a frame get their first update in the next frame.
//
// While the game is paused, its clock stands still (deltaTime and unscaledDeltaTime read 0, time
// and unscaledTime keep their values; frameCount still counts frames) and only objects that run
// while paused (Object::setRunsWhilePaused) get steps 3 to 10: their starts, updates, delayed
// calls and routines, and only their controls take the pointer and the keys. Physics, the 2D
// colliders' pointer hooks and everything else wait, and the sound is paused. Those objects run
// on the interface clock: the game clock while the game plays, real seconds at time scale 1 while
// it is paused. Delayed destruction always waits game time.
class Runtime {
public:
    struct Config {
        std::filesystem::path contentRoot;
        std::filesystem::path prefsFile; // empty: preferences in memory only
        std::uint64_t seed = 1;
    };

    explicit Runtime(Config config);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    void frame(float realDelta, const std::function<void()>& draw = {});

    // The clock of the code that runs now: the interface clock inside a hook, routine, delayed call
    // or control of an object that runs while paused, the game clock everywhere else.
    Time& time() { return *clock_; }
    // True while the code that runs is the interface's that goes on over a paused game.
    bool isOnInterfaceClock() const { return clock_ == &interfaceTime_; }
    const Time& time() const { return *clock_; }
    const Time& gameTime() const { return time_; }
    const Time& interfaceTime() const { return interfaceTime_; }
    const Time& clockOf(const Object& object) const {
        return object.runsWhilePaused() ? interfaceTime_ : time_;
    }
    void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }

    // Whether this frame is paused (see above). A PausesGame component holds the game paused while it
    // is enabled on an active object; a change takes effect at the start of the next frame, so the
    // frame in which a menu opens, or a click closes it, is played out whole. A scene load drops
    // the holders of the old scene with it. A pause that begins while the pointer is held ends
    // that hold for the game: the first frame after the pause reads as the release.
    bool isPaused() const { return paused_; }
    // Whether some holder wants the game paused: the next frame is paused.
    bool isPauseHeld() const { return pauseHolds_ > 0; }
    // Whether `object` takes part in this frame: always while the game plays, and while it is paused
    // when it runs while paused.
    bool runsNow(const Object& object) const { return !paused_ || object.runsWhilePaused(); }

    // The game asks to be closed (its Quit button): the changed preferences are written now; the
    // front-end then exits, the simulator ends its script.
    void requestQuit();
    bool isQuitRequested() const { return quitRequested_; }

    // Runs what follows, to the end of the scope, on the clock of an object (see time()).
    class ClockScope {
    public:
        ClockScope(Runtime& runtime, const Object& object) : runtime_(runtime), previous_(runtime.clock_) {
            runtime.clock_ = object.runsWhilePaused() ? &runtime.interfaceTime_ : &runtime.time_;
        }
        ~ClockScope() { runtime_.clock_ = previous_; }
        ClockScope(const ClockScope&) = delete;
        ClockScope& operator=(const ClockScope&) = delete;

    private:
        Runtime& runtime_;
        Time* previous_;
    };

    // Objects. Creation inside a build (a template or a scene) defers creation hooks to its end.
    Object& create(std::string name, Object* parent = nullptr);
    Object* instantiate(const Template& recipe, Object* parent = nullptr);
    // Copies a live object with its components, field values and children; references inside the
    // copied tree are remapped to the copy. Throws SetupError for a component that cannot be copied.
    Object& copy(const Object& original, Object* parent, const Vec3& position, const Quat& rotation);
    // Takes effect at the end of the frame (after `delay` game seconds, if given).
    void destroy(Object& object, float delay = 0);
    void destroy(Component& component);
    // The object's root survives scene loads.
    void keepAcrossLoads(Object& object);

    // Scenes.
    using SceneBuilder = std::function<void(Runtime&)>;
    void registerScene(std::string name, SceneBuilder builder);
    // Loads at the end of this frame: discards every object not kept, builds the scene, runs the
    // creation hooks; start hooks run at the start of the next frame.
    void loadScene(std::string_view name);
    // Loads before the first frame (start-up and tests).
    void loadSceneNow(std::string_view name);
    const std::string& sceneName() const { return sceneName_; }
    long sceneLoads() const { return sceneLoads_; }
    bool isSceneLoadPending() const { return !pendingScene_.empty(); }

    // Queries over active objects.
    Object* findWithTag(std::string_view tag) const;
    Object* find(std::string_view name) const;
    template <class T> T* findFirst() const;
    template <class T> void findAll(std::vector<T*>& out) const;
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
    // How many components the frame step walks: those with a step of their own that would take it.
    std::size_t updatingCount() const { return updating_.size(); }

    // Services.
    Input& input() { return input_; }
    Random& random() { return random_; }
    Prefs& prefs() { return *prefs_; }
    // Writes changed preferences at once, whatever the time since the last write, and returns once
    // they are on disk (after a background write in hand, if there is one). The front-end calls it
    // when the game pauses and at exit; scene loads and the destructor call it too.
    void flushPrefsNow();
    // Writes come at most this often (real seconds), so a stream of coins costs one write.
    static constexpr double prefsWriteInterval = 1.0;
    Resources& resources() { return resources_; }
    AudioSystem& audio() { return audio_; }
    Log& log() { return log_; }
    Physics2D& physics2d() { return physics2d_; }
    // Enabled cameras, in the order they were enabled.
    const std::vector<Camera*>& enabledCameras() const { return enabledCameras_; }
    void noteCameraEnabled(Camera& camera, bool enabled);
    Physics3D& physics3d() { return *physics3d_; }
    AnimationLibrary& animations() { return *animations_; }
    // For players who ask for less flashing: animation states and particle effects that have a
    // gentler form play it from their next start on.
    void setFlashingReduced(bool reduced) { flashingReduced_ = reduced; }
    bool flashingReduced() const { return flashingReduced_; }
    UiSystem& ui() { return *ui_; }
    Scheduler& scheduler() { return scheduler_; }
    HapticsBackend& haptics() { return *haptics_; }
    TelemetryBackend& telemetry() { return *telemetry_; }
    UrlOpener& urls() { return *urls_; }
    void setHaptics(std::shared_ptr<HapticsBackend> backend) { haptics_ = std::move(backend); }
    void setTelemetry(std::shared_ptr<TelemetryBackend> backend) { telemetry_ = std::move(backend); }
    void setUrlOpener(std::shared_ptr<UrlOpener> opener) { urls_ = std::move(opener); }

    // Runs a hook and logs (not propagates) a failure, which abandons that hook only; false then.
    template <class F> bool guarded(const char* what, F&& hook);

private:
    friend class Object;
    friend class Component;
    friend class PausesGame;
    void applyPause();
    void advanceClocks(float realDelta);
    void beginBuild() { ++buildDepth_; }
    void endBuild();
    void awakeTree(Object& root);
    void activate(Component& component);
    void deactivate(Component& component);
    void sendDisable(Component& component);
    void attached(Component& component);
    void runStarts();
    // The one place that decides whether a component is on the update list: the components that
    // have a frame step, started, enabled, not on their way out, on an active object. Called after
    // every change to any of these; objectActive is its object's activeInHierarchy().
    void refreshUpdating(Component& component) {
        refreshUpdating(component, component.object_->activeInHierarchy());
    }
    void refreshUpdating(Component& component, bool objectActive);
    // After the object's own activity or its parent changed: its subtree's components.
    void refreshUpdatingTree(Object& root) { refreshUpdatingTree(root, root.activeInHierarchy()); }
    void refreshUpdatingTree(Object& object, bool active);
    // Just before a component is freed.
    void forgetUpdating(const Component& component) { updating_.forget(component, updateOrder(component)); }
    static UpdateList::Order updateOrder(const Component& component) {
        return {component.object_->order_, component.order_};
    }
    void runUpdates();
    void deliverPointer();
    void processDestruction();
    void destroyNow(Object& object);
    void destroyComponentNow(Component& component);
    Object& copyTree(const Object& original, Object* parent);
    void performSceneLoad();
    void buildScene(const std::string& name);

    Time time_;
    Time interfaceTime_;
    Time* clock_ = &time_;
    int pauseHolds_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool heldAtPause_ = false;
    Input input_;
    Random random_;
    Log log_;
    Resources resources_;
    std::unique_ptr<Prefs> prefs_;
    AudioSystem audio_;
    Physics2D physics2d_;
    std::unique_ptr<Physics3D> physics3d_;
    std::unique_ptr<AnimationLibrary> animations_;
    bool flashingReduced_ = false;
    std::unique_ptr<UiSystem> ui_;
    std::vector<Camera*> enabledCameras_;
    std::vector<Camera*> cameraScratch_;
    Scheduler scheduler_;
    std::shared_ptr<HapticsBackend> haptics_;
    std::shared_ptr<TelemetryBackend> telemetry_;
    std::shared_ptr<UrlOpener> urls_;

    std::vector<std::unique_ptr<Object>> objects_;
    std::uint64_t objectsCreated_ = 0;
    UpdateList updating_;
    std::vector<Object*> pendingAwake_;
    std::vector<Ref<Component>> pendingStart_;
    struct DelayedDestroy {
        Ref<Object> object;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    int buildDepth_ = 0;
    CloneMap copyMap_;
    std::vector<Component*> copied_;
    // Lists the frame's steps fill and empty again, kept so their room is reused.
    static constexpr std::size_t listRoom = 256;
    static constexpr std::size_t objectRoom = 2048;
    std::vector<Ref<Component>> startsWaiting_;
    std::vector<Ref<Component>> startBatch_;
    std::vector<Ref<Component>> componentsDying_;
    std::vector<Ref<Object>> objectsDying_;
    Ref<BoxCollider2D> hovered_;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    long sceneLoads_ = 0;
    // In unscaled time; the first change is written at the end of its frame.
    double lastPrefsWrite_ = -prefsWriteInterval;
};

template <class T> T* Runtime::findFirst() const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->isDestroyPending())
            if (T* t = o->get<T>())
                return t;
    return nullptr;
}

template <class T> void Runtime::findAll(std::vector<T*>& out) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->isDestroyPending())
            for (const auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
}

template <class F> bool Runtime::guarded(const char* what, F&& hook) {
    try {
        hook();
        return true;
    } catch (const std::exception& e) {
        log_.error(std::string(what) + " abandoned: " + e.what());
        return false;
    }
}

} // namespace engine
