#pragma once

#include <string_view>

// atoi over a span: leading white space, an optional sign, then the longest
// run of decimal digits; 0 without digits. Values beyond int saturate at
// INT_MIN or INT_MAX.
int atoi_view(std::string_view text);

// atof over a span: the value strtod reads from its start in the C locale,
// whatever locale the process has set (decimals, exponents, hex floats,
// inf, infinity, nan, nan(...)); 0 when no number begins there.
double atof_view(std::string_view text);
