#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/host_services.h"

namespace platform {

DynamicLibrary::~DynamicLibrary() { close(); }

bool DynamicLibrary::open(const char* path) {
    close();
    handle_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        std::snprintf(error_, sizeof error_, "%s", why != nullptr ? why : "cannot load library");
        return false;
    }
    error_[0] = '\0';
    return true;
}

void DynamicLibrary::close() {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
}

void* DynamicLibrary::symbol(const char* name) const {
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

bool stderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }

int processorsAvailable() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set) > 0 ? CPU_COUNT(&set) : 1;
#endif
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

void startWriteBack(std::FILE* file) {
    if (std::fflush(file) != 0) return;
#ifdef __linux__
    // Only starts the write; errors show when the file is flushed and closed.
    sync_file_range(fileno(file), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

bool replaceFile(const char* from, const char* to) { return std::rename(from, to) == 0; }

}  // namespace platform
