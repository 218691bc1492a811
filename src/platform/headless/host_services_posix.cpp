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

std::int64_t startWriteBack(std::FILE* file, std::int64_t from) {
    if (std::fflush(file) != 0) return from;
#ifdef __linux__
    // Only the part not yet asked for: the system need not look through the
    // pages before it again. Only starts the write; errors show when the
    // file is flushed and closed.
    static const long page = sysconf(_SC_PAGESIZE);
    const off_t end = ftello(file);
    if (end < 0 || page <= 0) return from;
    const std::int64_t upTo = static_cast<std::int64_t>(end) / page * page;
    if (upTo <= from) return from;
    sync_file_range(fileno(file), static_cast<off_t>(from), static_cast<off_t>(upTo - from), SYNC_FILE_RANGE_WRITE);
    return upTo;
#else
    return from;
#endif
}

bool replaceFile(const char* from, const char* to) { return std::rename(from, to) == 0; }

}  // namespace platform
