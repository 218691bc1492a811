// Bounded copies into the fixed text buffers the host and the editor pass.
#pragma once

#include <cstddef>

namespace sprinz {

// Copies at most size - 1 characters of `from` and always terminates
// (nothing is written when size is 0). A null `from` gives an empty text.
void copyText(char* to, const char* from, std::size_t size);

// Case-insensitive comparison of two whole texts.
bool equalsIgnoringCase(const char* a, const char* b);

}  // namespace sprinz
