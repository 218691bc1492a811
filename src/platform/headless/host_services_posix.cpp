#include <dlfcn.h>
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

bool replaceFile(const char* from, const char* to) { return std::rename(from, to) == 0; }

}  // namespace platform
