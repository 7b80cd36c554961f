#include "engine/Runtime.hpp"

#include "engine/Animator.hpp"
#include "engine/Camera.hpp"
#include "engine/Physics3D.hpp"
#include "engine/Ui.hpp"

#include <algorithm>

namespace engine {

Runtime::Runtime(Config config)
    : random_(config.seed), resources_(config.contentRoot),
      prefs_(std::make_unique<Prefs>(config.prefsFile, log_)), scheduler_(*this),
      haptics_(std::make_shared<SilentHaptics>()), telemetry_(std::make_shared<NullTelemetry>()),
      urls_(std::make_shared<RecordingUrlOpener>()) {
    physics3d_ = std::make_unique<Physics3D>(*this);
    animations_ = std::make_unique<AnimationLibrary>();
    ui_ = std::make_unique<UiSystem>();
    // Room for a busy frame's starts and deaths (a chain, its pieces, a shower of coins), so the
    // lists seldom grow in play.
    for (auto* list :
         {&pendingStart_, &startBatch_, &startsWaiting_, &componentDestroyQueue_, &componentsDying_})
        list->reserve(listRoom);
    for (auto* list : {&destroyQueue_, &objectsDying_})
        list->reserve(listRoom);
    updating_.reserve(listRoom);
    delayedDestroys_.reserve(listRoom);
}

Runtime::~Runtime() {
    for (auto& o : objects_)
        if (o->isAlive() && !o->parent())
            destroyNow(*o);
    objects_.clear();
    flushPrefsNow();
}

void Runtime::frame(float realDelta, const std::function<void()>& draw) {
    const bool wasHeld = input_.pointerHeld();
    const bool wasPaused = paused_;
    applyPause();
    advanceClocks(realDelta);
    // The voices and the music's dip keep the game's time: a pause holds them where they are.
    audio_.update(paused_ ? 0.0f : std::clamp(realDelta, 0.0f, Time::maximumDeltaTime));

    input_.beginFrame();
    if (wasPaused && !paused_ && heldAtPause_)
        input_.endHold();
    if (paused_ && !wasPaused)
        heldAtPause_ = wasHeld;
    physics2d_.syncTransforms();
    runStarts();
    deliverPointer();
    if (!paused_)
        physics3d_->step(time_.deltaTime);
    runUpdates();
    scheduler_.runDelayedCalls();
    scheduler_.resumeRoutines();
    if (draw)
        draw();
    scheduler_.resumeEndOfFrame();
    processDestruction();
    if (!pendingScene_.empty())
        performSceneLoad();
    if (prefs_->isDirty() && interfaceTime_.unscaledTime - lastPrefsWrite_ >= prefsWriteInterval) {
        // The disk is left to the writer thread: a frame never waits for it.
        prefs_->saveInBackground();
        lastPrefsWrite_ = interfaceTime_.unscaledTime;
    }
}

void Runtime::applyPause() {
    const bool paused = pauseHolds_ > 0;
    if (paused == paused_)
        return;
    paused_ = paused;
    audio_.setPaused(paused);
    // A paused game may be closed, or killed, without another frame.
    if (paused)
        flushPrefsNow();
}

void Runtime::advanceClocks(float realDelta) {
    const float real = std::clamp(realDelta, 0.0f, Time::maximumDeltaTime);
    ++time_.frameCount;
    if (paused_) {
        time_.deltaTime = 0;
        time_.unscaledDeltaTime = 0;
    } else {
        time_.unscaledDeltaTime = real;
        time_.deltaTime = real * time_.timeScale;
        time_.time += time_.deltaTime;
        time_.unscaledTime += real;
    }
    interfaceTime_.frameCount = time_.frameCount;
    interfaceTime_.targetFrameRate = time_.targetFrameRate;
    interfaceTime_.timeScale = paused_ ? 1 : time_.timeScale;
    interfaceTime_.unscaledDeltaTime = real;
    interfaceTime_.deltaTime = paused_ ? real : time_.deltaTime;
    interfaceTime_.time += interfaceTime_.deltaTime;
    interfaceTime_.unscaledTime += real;
}

void Runtime::requestQuit() {
    quitRequested_ = true;
    flushPrefsNow();
}

void Runtime::flushPrefsNow() {
    if (!prefs_->isDirty())
        return;
    // A failed write waits its turn too: retrying every frame would only repeat the failure.
    prefs_->flush();
    lastPrefsWrite_ = interfaceTime_.unscaledTime;
}

Object& Runtime::create(std::string name, Object* parent) {
    objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
    Object& o = *objects_.back();
    o.order_ = ++objectsCreated_;
    if (parent)
        o.setParent(parent);
    if (buildDepth_ > 0)
        pendingAwake_.push_back(&o);
    else
        o.awakened_ = o.activeInHierarchy();
    return o;
}

void Runtime::endBuild() {
    if (--buildDepth_ > 0)
        return;
    // Creation hooks may build more objects; those join the end of the list.
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
        Object* o = pendingAwake_[i];
        if (!o->isAlive() || o->awakened_ || !o->activeInHierarchy() || o->destroyPending_)
            continue;
        awakeTree(*o);
    }
    pendingAwake_.clear();
}

void Runtime::awakeTree(Object& o) {
    o.awakened_ = true;
    for (std::size_t i = 0; i < o.components_.size() && !o.destroyPending_; ++i)
        activate(*o.components_[i]);
}

Object* Runtime::instantiate(const Template& recipe, Object* parent) {
    if (!recipe)
        throw SetupError("instantiate: empty template");
    struct BuildScope {
        Runtime& rt;
        explicit BuildScope(Runtime& r) : rt(r) { rt.beginBuild(); }
        ~BuildScope() { rt.endBuild(); }
    } scope(*this);
    return &recipe.build(*this, parent);
}

Object& Runtime::copyTree(const Object& src, Object* under) {
    Object& dst = create(src.name, under);
    dst.tag = src.tag;
    dst.layer = src.layer;
    dst.activeSelf_ = src.activeSelf_;
    dst.transform.localPosition = src.transform.localPosition;
    dst.transform.localRotation = src.transform.localRotation;
    dst.transform.localScale = src.transform.localScale;
    copyMap_.add(&src, &dst);
    for (const auto& c : src.components_) {
        if (c->destroyPending_)
            continue;
        std::unique_ptr<Component> copy = c->clone();
        if (!copy)
            throw SetupError("cannot copy " + src.name + ": one of its components cannot be copied");
        copyMap_.add(c.get(), copy.get());
        copied_.push_back(&dst.attach(std::move(copy)));
    }
    for (const Object* child : src.children_)
        if (!child->destroyPending_)
            copyTree(*child, &dst);
    return dst;
}

Object& Runtime::copy(const Object& original, Object* parent, const Vec3& position, const Quat& rotation) {
    // The map and the list are the runtime's own, kept between copies, so a copy reuses their room;
    // a copy made by a creation hook during this one starts from the end of the list.
    const std::size_t firstCopied = copied_.size();
    if (firstCopied == 0)
        copyMap_.clear();
    beginBuild();
    Object* root = nullptr;
    try {
        root = &copyTree(original, parent);
        copyMap_.sort();
        for (std::size_t i = firstCopied; i < copied_.size(); ++i)
            copied_[i]->remapRefs(copyMap_);
        root->transform.setPosition(position);
        root->transform.setRotation(rotation);
    } catch (...) {
        copied_.resize(firstCopied);
        if (root)
            destroy(*root);
        endBuild();
        throw;
    }
    copied_.resize(firstCopied);
    endBuild();
    return *root;
}

void Runtime::destroy(Object& object, float delay) {
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<Object>(&object), time_.time + delay});
        return;
    }
    if (object.destroyPending_)
        return;
    object.destroyPending_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i)
        refreshUpdating(*object.components_[i]);
    destroyQueue_.emplace_back(&object);
}

void Runtime::destroy(Component& component) {
    if (component.destroyPending_)
        return;
    component.destroyPending_ = true;
    refreshUpdating(component);
    componentDestroyQueue_.emplace_back(&component);
}

void Runtime::keepAcrossLoads(Object& object) {
    object.root()->keptAcrossLoads_ = true;
}

void Runtime::activate(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        guarded("awake", [&] { c.awake(); });
    }
    Object& o = *c.object_;
    if (c.enabled_ && !c.owesDisable_ && !c.destroyPending_ && !o.destroyPending_ && o.activeInHierarchy()) {
        c.owesDisable_ = true;
        guarded("onEnable", [&] { c.onEnable(); });
        if (!c.started_)
            pendingStart_.emplace_back(&c);
    }
}

void Runtime::deactivate(Component& c) {
    sendDisable(c);
    scheduler_.stopAll(c);
}

void Runtime::sendDisable(Component& c) {
    if (!c.owesDisable_)
        return;
    c.owesDisable_ = false;
    guarded("onDisable", [&] { c.onDisable(); });
}

void Runtime::attached(Component& c) {
    Object& o = *c.object_;
    // Added to a live object: created at once. Otherwise the object's own wake-up creates it.
    if (o.awakened_ && o.activeInHierarchy())
        activate(c);
}

void Runtime::runStarts() {
    startsWaiting_.clear();
    // Components started here may create more; they start in the same pass.
    for (int pass = 0; pass < 16 && !pendingStart_.empty(); ++pass) {
        startBatch_.clear();
        startBatch_.swap(pendingStart_);
        for (auto& ref : startBatch_) {
            Component* c = ref.get();
            if (!c || c->started_ || !c->enabled_ || c->destroyPending_ || c->object_->destroyPending_ ||
                !c->object_->activeInHierarchy())
                continue;
            if (!runsNow(*c->object_)) {
                startsWaiting_.push_back(ref);
                continue;
            }
            c->started_ = true;
            refreshUpdating(*c);
            ClockScope clock(*this, *c->object_);
            guarded("start", [&] { c->start(); });
        }
    }
    startBatch_.clear();
    // Paused: the game's own components start once it goes on.
    pendingStart_.insert(pendingStart_.end(), startsWaiting_.begin(), startsWaiting_.end());
    startsWaiting_.clear();
}

void Runtime::refreshUpdating(Component& c, bool objectActive) {
    // A started component's object has always been woken: starting needs an enabling, which needs that.
    if (c.hasFrameStep_ && c.started_ && c.enabled_ && !c.destroyPending_ && !c.object_->destroyPending_ &&
        objectActive && c.isAlive())
        updating_.add(c, updateOrder(c));
    else
        updating_.remove(c, updateOrder(c));
}

void Runtime::refreshUpdatingTree(Object& o, bool active) {
    for (std::size_t i = 0; i < o.components_.size(); ++i)
        refreshUpdating(*o.components_[i], active);
    for (Object* child : o.children_)
        refreshUpdatingTree(*child, active && child->activeSelf_);
}

void Runtime::runUpdates() {
    // Ends the walk and gives the clock back even when a hook throws past its guard.
    struct Walk {
        Runtime& runtime;
        Time* clock;
        ~Walk() {
            runtime.clock_ = clock;
            runtime.updating_.endWalk();
        }
    } walk{*this, clock_};
    updating_.beginWalk();
    // The checks are those of a walk over every object: an object is looked at once, as the walk
    // reaches its first listed component, and each component again just before its step, so a hook
    // that switches off a later component, or its object, keeps it from its step in this frame.
    const Object* current = nullptr;
    bool objectRuns = false;
    while (Component* next = updating_.next()) {
        Component& c = *next;
        Object& o = *c.object_;
        if (&o != current) {
            current = &o;
            objectRuns = !o.destroyPending_ && o.awakened_ && o.activeInHierarchy() && runsNow(o);
            clock_ = !objectRuns ? walk.clock : o.runsWhilePaused() ? &interfaceTime_ : &time_;
        }
        if (objectRuns && c.enabled_ && c.started_ && !c.destroyPending_ && o.activeSelf_ &&
            !o.destroyPending_)
            guarded("update", [&] { c.update(); });
    }
}

void Runtime::noteCameraEnabled(Camera& camera, bool enabled) {
    std::erase(enabledCameras_, &camera);
    if (enabled)
        enabledCameras_.push_back(&camera);
}

void Runtime::deliverPointer() {
    if (ui_) {
        ui_->handleKeys(*this);
        if (ui_->handlePointer(*this))
            return;
    }
    // The board and whatever else is pressed in the world wait out a pause.
    if (paused_)
        return;
    Vec2 screen = input_.pointerPosition();
    BoxCollider2D* hit = nullptr;
    if (screen.x >= 0 && screen.y >= 0) {
        // Deepest first, ties in enabling order; insertion sort, as std::stable_sort would take
        // a buffer from the heap on every frame the pointer is over the window.
        cameraScratch_.assign(enabledCameras_.begin(), enabledCameras_.end());
        for (std::size_t i = 1; i < cameraScratch_.size(); ++i)
            for (std::size_t j = i; j > 0 && cameraScratch_[j]->depth > cameraScratch_[j - 1]->depth; --j)
                std::swap(cameraScratch_[j], cameraScratch_[j - 1]);
        for (Camera* cam : cameraScratch_) {
            if (!cam->orthographic || !cam->viewport.contains(screen / input_.screenSize))
                continue;
            Vec3 world = cam->screenToWorld(screen, input_.screenSize, cam->nearClip);
            if ((hit = physics2d_.overlapPoint(Vec2(world), cam->cullingMask)))
                break;
        }
    }
    auto notify = [&](Object& target, bool press) {
        for (std::size_t i = 0; i < target.components_.size(); ++i) {
            Component& c = *target.components_[i];
            if (!c.enabled_ || !c.awoken_ || c.destroyPending_)
                continue;
            guarded(press ? "onPointerDown" : "onPointerEnter", [&] {
                if (press)
                    c.onPointerDown();
                else
                    c.onPointerEnter();
            });
        }
    };
    if (input_.pointerWentDown() && hit)
        notify(hit->object(), true);
    if (hit != hovered_.get()) {
        hovered_ = Ref<BoxCollider2D>(hit);
        if (hit && hit->isAlive())
            notify(hit->object(), false);
    }
}

void Runtime::processDestruction() {
    for (auto& d : delayedDestroys_)
        if (d.object && d.due <= time_.time) {
            destroy(*d.object);
            d.object = nullptr;
        }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
    if (destroyQueue_.empty() && componentDestroyQueue_.empty())
        return;
    // Destruction hooks may destroy more; keep going until the queues stay empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        componentsDying_.clear();
        componentsDying_.swap(componentDestroyQueue_);
        for (auto& ref : componentsDying_)
            if (Component* c = ref.get())
                destroyComponentNow(*c);
        componentsDying_.clear();
        objectsDying_.clear();
        objectsDying_.swap(destroyQueue_);
        for (auto& ref : objectsDying_)
            if (Object* o = ref.get())
                destroyNow(*o);
        objectsDying_.clear();
    }
    std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return !o->isAlive(); });
}

void Runtime::destroyComponentNow(Component& c) {
    Object& o = *c.object_;
    sendDisable(c);
    if (c.awoken_)
        guarded("onDestroy", [&] { c.onDestroy(); });
    scheduler_.stopAll(c);
    scheduler_.cancelAll(c);
    forgetUpdating(c);
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != o.components_.end())
        o.components_.erase(it);
}

void Runtime::destroyNow(Object& o) {
    o.destroyPending_ = true;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        sendDisable(c);
        if (c.awoken_)
            guarded("onDestroy", [&] { c.onDestroy(); });
        scheduler_.stopAll(c);
        scheduler_.cancelAll(c);
    }
    for (std::size_t i = o.children_.size(); i-- > 0;)
        destroyNow(*o.children_[i]);
    for (auto& c : o.components_) {
        forgetUpdating(*c);
        c->markDead();
    }
    if (o.parent_)
        std::erase(o.parent_->children_, &o);
    o.parent_ = nullptr;
    o.markDead();
}

void Runtime::registerScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

void Runtime::loadScene(std::string_view name) {
    if (scenes_.find(name) == scenes_.end()) {
        log_.error("no scene named \"" + std::string(name) + "\"");
        return;
    }
    pendingScene_ = std::string(name);
}

void Runtime::loadSceneNow(std::string_view name) {
    loadScene(name);
    if (!pendingScene_.empty())
        performSceneLoad();
}

void Runtime::performSceneLoad() {
    // A scene load ends a level: what it saved is written before anything else can go wrong.
    flushPrefsNow();
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Object& o = *objects_[i];
        if (o.isAlive() && !o.parent_ && !o.keptAcrossLoads_)
            destroyNow(o);
    }
    std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return !o->isAlive(); });
    buildScene(name);
    processDestruction();
    // Play adds to the scene (damage numbers stay to its end): room for that now, while loading. The
    // whole scene starts in the next frame and joins the update list until its first walk.
    objects_.reserve(objects_.size() + objectRoom);
    std::size_t components = 0;
    for (const auto& o : objects_)
        components += o->components_.size();
    updating_.reserve(components + objectRoom);
    pool::prepare(pool::pageBytes / 2);
}

void Runtime::buildScene(const std::string& name) {
    sceneName_ = name;
    ++sceneLoads_;
    beginBuild();
    try {
        scenes_.at(name)(*this);
    } catch (const std::exception& e) {
        log_.error("building scene \"" + name + "\" failed: " + e.what());
    }
    endBuild();
}

Object* Runtime::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->tag == tag && !o->destroyPending_ && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

Object* Runtime::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->name == name && !o->destroyPending_ && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

} // namespace engine
