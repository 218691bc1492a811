// Text rules shared by the skin language and its readers.
#pragma once

#include <cstddef>

namespace sprinz {

// Whole-word comparison without regard to ASCII letter case.
bool sameWord(const char* a, const char* b);

// A decimal integer read the way atol reads it (leading blanks, one sign,
// digits up to the first non-digit, 0 without digits), saturated to the
// 32-bit range on every system.
int readNumber(const char* text);

// Copies at most size - 1 characters and terminates.
void copyBounded(char* to, const char* from, std::size_t size);

}  // namespace sprinz
