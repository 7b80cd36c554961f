#pragma once

#include "engine/Ref.hpp"
#include "engine/Routine.hpp"

#include <string_view>
#include <vector>

namespace engine {

class Component;
struct NamedCall;
class Object;
class Runtime;

// Timed routines and delayed calls by name, keyed by their owning component. Both die with the
// owner; routines also end when the owner's object is deactivated.
class Scheduler {
public:
    // Room for the routines and calls of a busy stretch (a chain's pieces, a shower of coins), so
    // the lists seldom grow in play.
    explicit Scheduler(Runtime& runtime) : runtime_(runtime) {
        routines_.reserve(listRoom);
        delayed_.reserve(listRoom);
    }
    static constexpr std::size_t listRoom = 256;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle start(Component& owner, Routine routine);
    void stopAll(const Component& owner);
    std::size_t runningCount() const;

    void invoke(Component& owner, std::string_view name, float delay, float repeatRate);
    void cancel(const Component& owner, std::string_view name);
    void cancelAll(const Component& owner);
    bool isPending(const Component& owner, std::string_view name) const;

    // Frame phases (see Runtime).
    void runDelayedCalls();
    void resumeRoutines();
    void resumeEndOfFrame();
    long endOfFrameSerial() const { return endSerial_; }

private:
    struct Active {
        Routine::Handle handle;
        std::shared_ptr<RoutineState> state;
        Ref<Component> owner;
        const Component* ownerAddress;
    };
    struct Delayed {
        Ref<Component> owner;
        const Component* ownerAddress;
        const NamedCall* call;
        double due;
        float repeat;
        long frame;
        bool cancelled;
    };

    bool isReady(const RoutineState& state, const Object& owner, bool endOfFrame) const;
    void resumeReady(bool endOfFrame);
    void resume(std::size_t index);
    void reap();

    Runtime& runtime_;
    std::vector<Active> routines_;
    std::vector<Delayed> delayed_;
    long endSerial_ = 0;
    bool inEndOfFrame_ = false;
};

} // namespace engine
