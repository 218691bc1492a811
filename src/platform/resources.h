// Module resources and plain file reading: what the skin needs to find its
// script, its pictures and the bitmap-font files beside the module.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace platform {

// The bytes of a named resource of `type` in the module, which belong to the
// module and are never freed. False when there is no such resource, or it is
// empty or cannot be loaded.
bool findResource(ModuleHandle module, const char* type, const char* name, const unsigned char** data,
                  std::size_t* size);

// The module's own file name, cut to `size` - 1 characters and terminated;
// an empty text when it cannot be found.
void moduleFileName(ModuleHandle module, char* path, std::size_t size);

// The folder separator of file paths on this system.
char pathSeparator();

// A file opened for reading, closed with closeFile. kNoFile when it could
// not be opened.
using FileHandle = std::intptr_t;
constexpr FileHandle kNoFile = -1;
FileHandle openFileForReading(const char* path);
// Bytes read into buffer, at most n; 0 at end of file or on failure.
int readFile(FileHandle file, void* buffer, int n);
void closeFile(FileHandle file);

}  // namespace platform
