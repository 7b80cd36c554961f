#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The components that get the frame step, kept in the order the step visits them: by their
// object's creation, then by the order they were added to it. A frame steps a hundred or so of
// the scene's thousand objects, and walking only these keeps the step off the rest of the tree.
//
// What belongs on the list is the runtime's decision; the list keeps the order and stays safe to
// change while it is being walked:
//  - a component added ahead of the walk's place is visited in that walk, one added behind it is not;
//  - a component taken off during the walk keeps its place until the walk ends, so the walk's own
//    checks decide whether it is stepped, as they would for any other; put back before the end, it
//    simply stays;
//  - a component about to be freed is forgotten at once, in a walk or not.
class UpdateList {
public:
    struct Order {
        std::uint64_t object;    // creation order of the component's object
        std::uint32_t component; // order the component was added to its object
    };

    void reserve(std::size_t count) { entries_.reserve(count); }
    std::size_t size() const { return entries_.size(); }

    // Each of these may be called any number of times: the last call stands.
    void add(Component& component, Order order);
    void remove(const Component& component, Order order);
    void forget(const Component& component, Order order);
    bool contains(const Component& component, Order order) const;

    // One walk at a time: next() returns the members in order, then null.
    void beginWalk();
    Component* next();
    // Drops what was taken off during the walk.
    void endWalk();
    bool isWalking() const { return walking_; }

private:
    struct Entry {
        Order order;
        Component* component; // null: forgotten during a walk
        bool leaving;         // taken off during a walk
    };
    // The entry of this order, or the place where it would go.
    std::size_t placeOf(Order order) const;
    bool holds(std::size_t place, const Component& component) const {
        return place < entries_.size() && entries_[place].component == &component;
    }

    std::vector<Entry> entries_;
    std::size_t next_ = 0; // during a walk: the entry next() looks at first
    bool walking_ = false;
    bool droppedInWalk_ = false;
};

} // namespace engine
