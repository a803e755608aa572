/*
 * Checks both forms of strpos, for C strings and for spans: the index of the separator's first
 * character, or -1 when it is absent.
 */
#include "strpos.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct search_case {
	const char *text;
	const char *separator;
	int expected;
};

// An empty separator searches for its NUL, so "abc" gives 3, its length.
const search_case cases[] = {
	{"12 34", " ", 2},  {"1 2 3", " ", 1}, {" 7", " ", 0},    {"1234", " ", -1},
	{"", " ", -1},      {"", ";", -1},     {"a;b", ";xyz", 1}, {"abc", "", 3},
	{"", "", 0},        {"aBc", "b", -1},  {"a\xe9z", "\xe9", 1},
};

TEST(strpos, finds_the_first_occurrence_of_the_first_separator_character)
{
	for (const search_case &c : cases) {
		std::string text = c.text;
		EXPECT_EQ(strpos(text.c_str(), c.separator), c.expected) << '"' << c.text << '"';
		EXPECT_EQ(strpos(std::string_view(text), c.separator), c.expected) << '"' << c.text << '"';
	}
}

TEST(strpos, reads_only_the_first_character_of_an_unterminated_separator)
{
	const char csplit[1] = {';'};
	EXPECT_EQ(strpos("a;b", csplit), 1);
	EXPECT_EQ(strpos(std::string_view("a;b"), csplit), 1);
}

TEST(strpos, a_span_is_searched_to_its_end_and_not_only_to_a_nul)
{
	const std::string_view text("a\0b c", 5);
	EXPECT_EQ(strpos(text, " "), 3);
	EXPECT_EQ(strpos(text, ""), 1);
	// The span "b c" holds no NUL, so the answer is its length, 3.
	EXPECT_EQ(strpos(text.substr(2), ""), 3);
}

} // namespace
