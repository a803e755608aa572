#pragma once

#include <cstddef>
#include <string_view>

// Position of the first occurrence of the character *p in s, or -1.
// Only the first character of p is read, so a one-character array with no
// terminator is a valid separator. A NUL separator matches the end of s.
std::ptrdiff_t strpos(std::string_view s, const char *p);

// The same search over a NUL-terminated string.
int strpos(const char *s, const char *p);
