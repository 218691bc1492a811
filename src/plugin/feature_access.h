// Reading and writing the data behind a feature. The audio thread writes
// while the window thread reads at paint time; word-sized relaxed atomic
// accesses keep each value whole without changing the type a skin binds to.
#pragma once

#include <cstdint>

namespace sprinz {

template <typename T>
T loadFeature(const void* data) {
    T value;
    __atomic_load(static_cast<T*>(const_cast<void*>(data)), &value, __ATOMIC_RELAXED);
    return value;
}

template <typename T>
void storeFeature(void* data, T value) {
    __atomic_store(static_cast<T*>(data), &value, __ATOMIC_RELAXED);
}

}  // namespace sprinz
