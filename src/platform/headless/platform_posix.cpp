// Kernel services of the headless backend, from POSIX.
#include <time.h>

#include <atomic>

#include "platform/platform.h"

namespace platform {

namespace {
std::atomic<ModuleHandle> savedHandle{nullptr};
std::atomic<ModuleHandle> currentHandle{nullptr};
}  // namespace

std::uint32_t tickCount() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                             static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

void saveInstanceHandle(ModuleHandle handle) { savedHandle.store(handle); }

ModuleHandle savedInstanceHandle() {
    ModuleHandle handle = savedHandle.load();
    // The module handle on this system is the address of any function
    // inside the module; dladdr finds the file from it.
    return handle != nullptr ? handle : reinterpret_cast<ModuleHandle>(&tickCount);
}

void setModuleHandle(ModuleHandle handle) { currentHandle.store(handle); }
ModuleHandle moduleHandle() { return currentHandle.load(); }

}  // namespace platform
