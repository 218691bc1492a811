// Edits made in the editor, on their way to the host: the user-interface
// thread pushes, and whichever call hands events to the host (process on
// the audio thread, or flush) pops. One producer, one consumer, no locks.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace sprinz::clap {

struct EditEvent {
    enum Kind : std::uint8_t { Begin, Value, End };
    Kind kind = Value;
    std::uint32_t parameter = 0;
    double value = 0.0;
};

class EditEventQueue {
public:
    // False when full: the event is dropped.
    bool push(const EditEvent& event) {
        const unsigned tail = tail_.load(std::memory_order_relaxed);
        const unsigned next = (tail + 1) % kCapacity;
        if (next == head_.load(std::memory_order_acquire)) return false;
        events_[tail] = event;
        tail_.store(next, std::memory_order_release);
        return true;
    }
    // The oldest event, left in place until pop().
    const EditEvent* peek() const {
        const unsigned head = head_.load(std::memory_order_relaxed);
        return head == tail_.load(std::memory_order_acquire) ? nullptr : &events_[head];
    }
    void pop() { head_.store((head_.load(std::memory_order_relaxed) + 1) % kCapacity, std::memory_order_release); }
    bool empty() const { return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire); }

private:
    static constexpr unsigned kCapacity = 512;
    std::array<EditEvent, kCapacity> events_{};
    std::atomic<unsigned> head_{0};
    std::atomic<unsigned> tail_{0};
};

}  // namespace sprinz::clap
