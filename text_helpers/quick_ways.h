#pragma once

// The one switch of the quick ways. Built with -DQUICK_WAYS=OFF, every
// program takes its plain path at its one dispatch point and the scans of
// text_helpers use their portable forms: the plain code, tested alone.

#if !defined(TEXT_HELPERS_QUICK_WAYS)
#error "TEXT_HELPERS_QUICK_WAYS is set by text_helpers/CMakeLists.txt"
#endif

inline constexpr bool quick_ways = TEXT_HELPERS_QUICK_WAYS != 0;
