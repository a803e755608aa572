#include "strpos.h"

namespace {

// The rest of a search that the look at the first bytes did not end.
[[gnu::noinline]] std::ptrdiff_t search_on(std::string_view s, char separator, std::size_t from)
{
	if (const std::size_t x = s.find(separator, from); x != std::string_view::npos)
		return static_cast<std::ptrdiff_t>(x);
	return separator == '\0' ? static_cast<std::ptrdiff_t>(s.size()) : -1;
}

} // namespace

// Fields are short: a plain loop over their first bytes costs less than the
// call to the library search, which takes over for longer text.
std::ptrdiff_t strpos(std::string_view s, const char *p)
{
	constexpr std::size_t quick_look = 32;
	const char separator = p[0];
	const std::size_t head = s.size() < quick_look ? s.size() : quick_look;
	for (std::size_t x = 0; x < head; ++x)
		if (s[x] == separator)
			return static_cast<std::ptrdiff_t>(x);
	return search_on(s, separator, head);
}

int strpos(const char *s, const char *p)
{
	return static_cast<int>(strpos(std::string_view(s), p));
}
