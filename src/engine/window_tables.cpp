#include "engine/window_tables.h"

#include "engine/shaping.h"

namespace sprinz {

namespace {

// One value per sample; the kernels spread it over both channels' lanes.
void fill(double* values, int n) {
    SineSquaredWindow w(n);
    for (int i = 0; i < n; ++i) values[i] = w.next();
}

}  // namespace

void WindowTables::attach(double* memory, std::size_t perTable, int grains) {
    for (int t = 0; t < kShared; ++t)
        shared_[t] = {memory != nullptr ? memory + perTable * static_cast<std::size_t>(t) : nullptr, 0, 0, 0};
    for (int g = 0; g < kMaxGrains; ++g) {
        own_[g] = memory != nullptr && g < grains ? memory + perTable * static_cast<std::size_t>(kShared + g) : nullptr;
        held_[g] = kNone;
    }
    clock_ = 0;
}

const double* WindowTables::acquire(int grain, int n) {
    release(grain);
    Table* free = nullptr;
    for (int t = 0; t < kShared; ++t) {
        Table& table = shared_[t];
        if (table.values == nullptr) return nullptr;
        if (table.size == n) {
            ++table.users;
            table.used = ++clock_;
            held_[grain] = t;
            return table.values;
        }
        if (table.users == 0 && (free == nullptr || table.used < free->used)) free = &table;
    }
    if (free != nullptr) {
        fill(free->values, n);
        free->size = n;
        free->users = 1;
        free->used = ++clock_;
        held_[grain] = static_cast<int>(free - shared_);
        return free->values;
    }
    fill(own_[grain], n);
    held_[grain] = kOwn;
    return own_[grain];
}

void WindowTables::release(int grain) {
    if (held_[grain] >= 0) --shared_[held_[grain]].users;
    held_[grain] = kNone;
}

void WindowTables::releaseAll() {
    for (int g = 0; g < kMaxGrains; ++g) release(g);
}

}  // namespace sprinz
