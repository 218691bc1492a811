// The folder of the loaded module, where bitmap-font files are looked up.
#pragma once

#include <cstddef>

namespace sprinz {

constexpr std::size_t kMaxPath = 260;

// Fills path (kMaxPath bytes) with the module's file name cut at its last
// separator; a name without a separator stays whole.
void moduleDirectory(char* path);

// moduleDirectory, the separator and `file`, appended within kMaxPath bytes.
// False, with path cut but terminated, when the whole path does not fit.
bool moduleFilePath(char* path, const char* file);

// The same for any folder.
bool folderFilePath(char* path, const char* folder, const char* file);

}  // namespace sprinz
