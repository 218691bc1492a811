// A ring of recent level spans that the plug-in fills while it processes and
// wave displays draw, published as a feature of type "ZHistory". Every entry
// has an outer and an inner span, -1 to 1 with 1 at the top.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace sprinz {

class ZHistory {
public:
    struct Entry {
        double outerUpper, outerLower, innerUpper, innerLower;
    };

    // Allocates here, so that adding never does.
    explicit ZHistory(int capacity)
        : capacity_(capacity > 0 ? capacity : 0), values_(new std::atomic<double>[slotWords(capacity_)]()) {}

    int capacity() const { return capacity_; }
    // The slot the next entry takes; the newest sits just before it.
    int writeIndex() const { return writeIndex_.load(std::memory_order_relaxed); }
    // Moves on with every entry added; displays redraw when it differs.
    int changeCount() const { return changeCount_.load(std::memory_order_relaxed); }

    // Audio side. Each value is stored whole; a display reading meanwhile
    // may see an entry half old, half new, which shows for one paint only.
    void add(const Entry& entry) {
        if (capacity_ == 0) return;
        const int slot = writeIndex_.load(std::memory_order_relaxed);
        std::atomic<double>* v = &values_[slotWords(slot)];
        v[0].store(entry.outerUpper, std::memory_order_relaxed);
        v[1].store(entry.outerLower, std::memory_order_relaxed);
        v[2].store(entry.innerUpper, std::memory_order_relaxed);
        v[3].store(entry.innerLower, std::memory_order_relaxed);
        writeIndex_.store(slot + 1 < capacity_ ? slot + 1 : 0, std::memory_order_relaxed);
        // Counted unsigned: after 2^32 entries the count wraps instead of overflowing.
        const unsigned next = static_cast<unsigned>(changeCount_.load(std::memory_order_relaxed)) + 1u;
        changeCount_.store(static_cast<int>(next), std::memory_order_relaxed);
    }

    // Display side; a slot outside the ring reads as silence.
    Entry entry(int slot) const {
        if (slot < 0 || slot >= capacity_) return Entry{0.0, 0.0, 0.0, 0.0};
        const std::atomic<double>* v = &values_[slotWords(slot)];
        return Entry{v[0].load(std::memory_order_relaxed), v[1].load(std::memory_order_relaxed),
                     v[2].load(std::memory_order_relaxed), v[3].load(std::memory_order_relaxed)};
    }

private:
    static std::size_t slotWords(int slots) { return static_cast<std::size_t>(slots) * 4; }

    int capacity_;
    std::unique_ptr<std::atomic<double>[]> values_;  // four per slot
    std::atomic<int> writeIndex_{0};
    std::atomic<int> changeCount_{0};
};

}  // namespace sprinz
