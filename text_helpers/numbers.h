#pragma once

#include "digit_words.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

// atoi over a span: leading white space, an optional sign, then the longest
// run of decimal digits; 0 without digits. Values beyond int saturate at
// INT_MIN or INT_MAX.
int atoi_view(std::string_view text);

// atof over a span: the value strtod reads from its start in the C locale,
// whatever locale the process has set (decimals, exponents, hex floats,
// inf, infinity, nan, nan(...)); 0 when no number begins there.
double atof_view(std::string_view text);

// The readable bytes that atof_view_quick may look at past the end of its text.
inline constexpr std::size_t number_padding = 16;

// atof_view of a text that at least number_padding readable bytes follow in
// memory, of any value: the same result, read a block at a time.
double atof_view_quick(std::string_view text);
