#include "skin/module_path.h"

#include <cstring>
#include <initializer_list>

#include "platform/resources.h"

namespace sprinz {

void moduleDirectory(char* path) {
    platform::moduleFileName(platform::moduleHandle(), path, kMaxPath);
    char* cut = std::strrchr(path, platform::pathSeparator());
    if (cut != nullptr) *cut = '\0';
}

bool moduleFilePath(char* path, const char* file) {
    char folder[kMaxPath];
    moduleDirectory(folder);
    return folderFilePath(path, folder, file);
}

bool folderFilePath(char* path, const char* folder, const char* file) {
    std::size_t used = 0;
    for (; folder != nullptr && folder[used] != '\0' && used + 1 < kMaxPath; ++used) path[used] = folder[used];
    if (folder != nullptr && folder[used] != '\0') {
        path[used] = '\0';
        return false;
    }
    const char separator[2] = {platform::pathSeparator(), '\0'};
    for (const char* part : {static_cast<const char*>(separator), file}) {
        for (; part != nullptr && *part != '\0'; ++part) {
            if (used + 1 >= kMaxPath) {
                path[used] = '\0';
                return false;
            }
            path[used++] = *part;
        }
    }
    path[used] = '\0';
    return true;
}

}  // namespace sprinz
