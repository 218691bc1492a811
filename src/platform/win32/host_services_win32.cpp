#include <windows.h>
#include <io.h>

#include <cstdio>

#include "platform/host_services.h"

namespace platform {

DynamicLibrary::~DynamicLibrary() { close(); }

bool DynamicLibrary::open(const char* path) {
    close();
    handle_ = reinterpret_cast<void*>(LoadLibraryA(path));
    if (handle_ == nullptr) {
        std::snprintf(error_, sizeof error_, "cannot load library (Windows error %lu)",
                      static_cast<unsigned long>(GetLastError()));
        return false;
    }
    error_[0] = '\0';
    return true;
}

void DynamicLibrary::close() {
    if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
    handle_ = nullptr;
}

void* DynamicLibrary::symbol(const char* name) const {
    if (handle_ == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

bool stderrIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

int processorsAvailable() {
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) == 0 || process == 0) return 1;
    int count = 0;
    for (; process != 0; process &= process - 1) ++count;
    return count;
}

// Windows writes a file out as it likes; flushing to the system is all.
std::int64_t startWriteBack(std::FILE* file, std::int64_t from) {
    std::fflush(file);
    return from;
}

bool replaceFile(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace platform
