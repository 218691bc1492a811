#include <windows.h>

#include <cstring>

#include "platform/resources.h"

namespace platform {

bool findResource(ModuleHandle module, const char* type, const char* name, const unsigned char** data,
                  std::size_t* size) {
    HMODULE hmodule = static_cast<HMODULE>(module);
    HRSRC info = FindResourceA(hmodule, name, type);
    if (info == nullptr) return false;
    const DWORD bytes = SizeofResource(hmodule, info);
    if (bytes == 0) return false;
    HGLOBAL loaded = LoadResource(hmodule, info);
    if (loaded == nullptr) return false;
    const void* locked = LockResource(loaded);
    if (locked == nullptr) return false;
    *data = static_cast<const unsigned char*>(locked);
    *size = bytes;
    return true;
}

void moduleFileName(ModuleHandle module, char* path, std::size_t size) {
    if (path == nullptr || size == 0) return;
    std::memset(path, 0, size);
    const DWORD n = GetModuleFileNameA(static_cast<HMODULE>(module), path, static_cast<DWORD>(size));
    // A name that did not fit is cut and terminated here, as older systems
    // leave it unterminated.
    if (n >= size) path[size - 1] = '\0';
}

char pathSeparator() { return '\\'; }

FileHandle openFileForReading(const char* path) {
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    return h == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(h);
}

int readFile(FileHandle file, void* buffer, int n) {
    if (file == kNoFile || n <= 0) return 0;
    DWORD count = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(file), buffer, static_cast<DWORD>(n), &count, nullptr)) return 0;
    return static_cast<int>(count);
}

void closeFile(FileHandle file) {
    if (file != kNoFile) CloseHandle(reinterpret_cast<HANDLE>(file));
}

}  // namespace platform
