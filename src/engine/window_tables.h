// The squared-sine window's values for a recording length. Grains of one
// setting mostly share their length, so the values are worked out once per
// length and kept in a few shared tables; a table stays put while any grain
// is still being shaped with it. A length that finds no free shared table
// goes to the grain's own table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sprinz {

class WindowTables {
public:
    static constexpr int kShared = 8;
    static constexpr int kMaxGrains = 50;

    // `memory` holds kShared + grains tables of `perTable` doubles, each at
    // least one for every sample of the longest recording; null leaves every
    // request unanswered.
    void attach(double* memory, std::size_t perTable, int grains);
    // The n values for `grain`, one per sample, held until release(grain).
    const double* acquire(int grain, int n);
    void release(int grain);
    void releaseAll();

private:
    static constexpr int kNone = -2, kOwn = -1;
    struct Table {
        double* values = nullptr;
        int size = 0;  // the length whose window it holds; 0 for none
        int users = 0;
        std::uint64_t used = 0;
    };
    Table shared_[kShared];
    double* own_[kMaxGrains] = {};
    int held_[kMaxGrains] = {};  // a shared table's index, kOwn or kNone
    std::uint64_t clock_ = 0;
};

}  // namespace sprinz
