#include "strpos.h"

std::ptrdiff_t strpos(std::string_view s, const char *p)
{
	const char separator = p[0];
	if (const std::size_t x = s.find(separator); x != std::string_view::npos)
		return static_cast<std::ptrdiff_t>(x);
	return separator == '\0' ? static_cast<std::ptrdiff_t>(s.size()) : -1;
}

int strpos(const char *s, const char *p)
{
	return static_cast<int>(strpos(std::string_view(s), p));
}
