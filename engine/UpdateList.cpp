/*
 * Keeps components in a vector sorted by order, so each change finds its entry by binary search. A
 * walk runs from beginWalk through next until null, then endWalk. Meanwhile removals just mark
 * entries, which keeps the indexes steady, and endWalk sweeps the marked ones out.
 */
#include "engine/UpdateList.hpp"

#include <algorithm>

namespace engine {

namespace {
bool before(const UpdateList::Order& a, const UpdateList::Order& b) {
    return a.object != b.object ? a.object < b.object : a.component < b.component;
}
} // namespace

std::size_t UpdateList::placeOf(Order order) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), order,
                               [](const Entry& e, const Order& o) { return before(e.order, o); });
    return static_cast<std::size_t>(it - entries_.begin());
}

void UpdateList::add(Component& component, Order order) {
    const std::size_t place = placeOf(order);
    if (holds(place, component)) {
        entries_[place].leaving = false;
        return;
    }
    // With next_ at 3, an insert at 1 shifts it to 4, so nothing is visited twice; an insert at 3
    // is visited next.
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(place), Entry{order, &component, false});
    // Behind the walk: the walk's place moves with the entries after it.
    if (walking_ && place < next_)
        ++next_;
}

void UpdateList::remove(const Component& component, Order order) {
    const std::size_t place = placeOf(order);
    if (!holds(place, component))
        return;
    if (walking_) {
        entries_[place].leaving = true;
        droppedInWalk_ = true;
    } else {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(place));
    }
}

void UpdateList::forget(const Component& component, Order order) {
    const std::size_t place = placeOf(order);
    if (!holds(place, component))
        return;
    if (walking_) {
        // The pointer is cleared because the component may be freed before the walk ends; the
        // entry's order stays, so the search still works.
        entries_[place].component = nullptr;
        droppedInWalk_ = true;
    } else {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(place));
    }
}

bool UpdateList::contains(const Component& component, Order order) const {
    const std::size_t place = placeOf(order);
    return holds(place, component) && !entries_[place].leaving;
}

void UpdateList::beginWalk() {
    walking_ = true;
    next_ = 0;
}

Component* UpdateList::next() {
    while (next_ < entries_.size()) {
        // The index moves on before the component is returned, so whatever its step adds or
        // removes is measured against the entry after it.
        Component* component = entries_[next_++].component;
        if (component)
            return component;
    }
    return nullptr;
}

void UpdateList::endWalk() {
    walking_ = false;
    if (!droppedInWalk_)
        return;
    droppedInWalk_ = false;
    std::erase_if(entries_, [](const Entry& e) { return !e.component || e.leaving; });
}

} // namespace engine
