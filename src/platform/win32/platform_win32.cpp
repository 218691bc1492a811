// Kernel services of the Windows backend.
#include <windows.h>

#include <atomic>

#include "platform/platform.h"

namespace platform {

namespace {
std::atomic<ModuleHandle> savedHandle{nullptr};
std::atomic<ModuleHandle> currentHandle{nullptr};
}  // namespace

std::uint32_t tickCount() { return static_cast<std::uint32_t>(GetTickCount()); }

void saveInstanceHandle(ModuleHandle handle) { savedHandle.store(handle); }

ModuleHandle savedInstanceHandle() {
    ModuleHandle handle = savedHandle.load();
    if (handle != nullptr) return handle;
    // Linked into a program rather than a DLL: no DllMain ran, so take the
    // module that holds this code.
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&tickCount), &self);
    return self;
}

void setModuleHandle(ModuleHandle handle) { currentHandle.store(handle); }
ModuleHandle moduleHandle() { return currentHandle.load(); }

}  // namespace platform
