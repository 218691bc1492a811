// Only in the plug-in library: on Windows the instance handle is saved at
// process attach; the export names themselves come from the .def file.
#if defined(_WIN32)
#include <windows.h>

#include "platform/platform.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) platform::saveInstanceHandle(instance);
    return TRUE;
}
#endif
