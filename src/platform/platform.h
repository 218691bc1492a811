// The operating-system services the rest of the program needs, named by what
// the logic asks for. One backend per system is chosen at build time.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start; wraps around at 2^32.
std::uint32_t tickCount();

// The handle of the loaded module (the plug-in library, or the program
// that has the plug-in linked in). The value handed over when the library
// is loaded is saved once; instances copy it into the module handle.
using ModuleHandle = void*;
void saveInstanceHandle(ModuleHandle handle);
ModuleHandle savedInstanceHandle();
void setModuleHandle(ModuleHandle handle);
ModuleHandle moduleHandle();

}  // namespace platform
