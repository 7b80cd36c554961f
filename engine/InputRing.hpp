#pragma once

#include "engine/Recording.hpp"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace engine {

// The input of the last five minutes of play and the state hashes among it, for a bug report to
// carry. Its room is taken once: adding drops what is older than five minutes, or the oldest when
// the room is full, and never allocates.
class InputRing {
public:
    static constexpr long framesKept = 5 * 60 * 60;
    // Room for two events a frame (a press or release and the drag around it) over five minutes.
    static constexpr std::size_t defaultEventRoom = 2 * framesKept;

    explicit InputRing(std::size_t eventRoom = defaultEventRoom);

    void add(const RecordedEvent& event);
    void add(const RecordedHash& hash);
    // The frame `frame` has run: what is now older than five minutes goes.
    void reachFrame(long frame);

    // The first frame whose input is all still held: 1 until some input had to go.
    long firstFrame() const { return firstFrame_; }
    std::size_t eventCount() const { return events_.size(); }
    // What the ring holds, as a recording of the run up to `lastFrame`.
    Recording snapshot(RecordingHeader header, long lastFrame) const;

private:
    // The room is taken unwritten, so the memory of five minutes' worth is used only as input
    // arrives: most play fills a small part of it.
    template <class T> class Ring {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

    public:
        explicit Ring(std::size_t room)
            : bytes_(std::make_unique_for_overwrite<std::byte[]>(room * sizeof(T))), room_(room) {}
        bool full() const { return size_ == room_; }
        bool empty() const { return size_ == 0; }
        std::size_t size() const { return size_; }
        const T& front() const { return *slot(head_); }
        const T& at(std::size_t i) const { return *slot((head_ + i) % room_); }
        void popFront() {
            head_ = (head_ + 1) % room_;
            --size_;
        }
        void push(const T& item) {
            std::construct_at(slot((head_ + size_) % room_), item);
            ++size_;
        }

    private:
        T* slot(std::size_t i) const {
            return std::launder(reinterpret_cast<T*>(bytes_.get() + i * sizeof(T)));
        }

        std::unique_ptr<std::byte[]> bytes_;
        std::size_t room_;
        std::size_t head_ = 0;
        std::size_t size_ = 0;
    };

    void dropOldestEvent();

    Ring<RecordedEvent> events_;
    Ring<RecordedHash> hashes_{framesKept / hashInterval};
    long firstFrame_ = 1;
};

} // namespace engine
