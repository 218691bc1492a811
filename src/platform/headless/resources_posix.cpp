#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <strings.h>

#include <cerrno>
#include <cstring>

#include "platform/headless/embedded_resources.h"
#include "platform/resources.h"

namespace platform {

// A module that embeds no resources has no table.
extern const EmbeddedResource kEmbeddedResources[] __attribute__((weak));

namespace {

// Resource names and types match without regard to case, as on Windows.
bool sameName(const char* a, const char* b) { return a != nullptr && b != nullptr && strcasecmp(a, b) == 0; }

}  // namespace

bool findResource(ModuleHandle module, const char* type, const char* name, const unsigned char** data,
                  std::size_t* size) {
    // Every module carries its own table, so the module handle only has to
    // be present; it names the module whose code is running.
    if (module == nullptr || kEmbeddedResources == nullptr) return false;
    for (const EmbeddedResource* r = kEmbeddedResources; r->type != nullptr; ++r) {
        if (sameName(r->type, type) && sameName(r->name, name)) {
            if (r->size == 0) return false;
            *data = r->data;
            *size = r->size;
            return true;
        }
    }
    return false;
}

void moduleFileName(ModuleHandle module, char* path, std::size_t size) {
    if (path == nullptr || size == 0) return;
    std::memset(path, 0, size);
    Dl_info info{};
    if (module == nullptr || dladdr(module, &info) == 0 || info.dli_fname == nullptr) return;
    std::strncpy(path, info.dli_fname, size - 1);
}

char pathSeparator() { return '/'; }

FileHandle openFileForReading(const char* path) {
    if (path == nullptr) return kNoFile;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    return fd < 0 ? kNoFile : static_cast<FileHandle>(fd);
}

int readFile(FileHandle file, void* buffer, int n) {
    if (file == kNoFile || n <= 0) return 0;
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(file), buffer, static_cast<std::size_t>(n));
        if (got >= 0) return static_cast<int>(got);
        if (errno != EINTR) return 0;
    }
}

void closeFile(FileHandle file) {
    if (file != kNoFile) ::close(static_cast<int>(file));
}

}  // namespace platform
