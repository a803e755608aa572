#include "city_prize_ranking.h"
#include "filter_in_memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

// A line of 100000 characters and more is one record: its prize (10) is
// the sixth field, after a city of 150000 characters.
TEST(city_prize_ranking, reads_lines_of_any_length_whole)
{
	const std::string cidade(150000, 'c');
	const std::string linha = "1;a;3;" + cidade + ";RJ;10;" + std::string(1000, 'x');
	const std::string input = linha + "\n1;b;1;Sol;SP;5\n0\n";
	const std::string expected = linha + "\n1;b;1;Sol;SP;5\n0\n" + cidade + " RJ 30\nSol SP 5\n";
	for (const std::size_t chunk : {std::size_t{0}, std::size_t{4093}})
		EXPECT_EQ(run_in_memory(city_prize_ranking, input, chunk), expected) << "chunk " << chunk;
}

// More records than the reader holds back before it adds them, with cities
// that come back: the totals are those of adding in input order.
TEST(city_prize_ranking, adds_every_record_before_the_report)
{
	std::string input;
	for (int i = 0; i < 100; ++i)
		input += "x;y;1;C" + std::to_string(i % 7) + ";E;" + std::to_string(i) + "\n";
	std::string expected = input;
	// C1 gets 1 + 8 + ... + 99: 750; C0 0 + 7 + ... + 98: 735; C6 6 + ... + 97:
	// 721; the next, C5, 707.
	expected += "C1 E 750\nC0 E 735\nC6 E 721\n";
	EXPECT_EQ(run_in_memory(city_prize_ranking, input, 0), expected);
	EXPECT_EQ(run_in_memory(city_prize_ranking, input + "0\n1;b;1;C0;E;99999\n", 0), input + "0\n" + expected.substr(input.size()));
}

// The reader may leave digits of earlier lines behind the last one when it
// has no newline; the prize at its end is read up to the end of the line
// only.
TEST(city_prize_ranking, reads_a_last_prize_without_newline_to_the_end_of_the_line)
{
	const std::string digitos(5000, '7');
	const std::string input = digitos + "\n1;a;2;Sol;SP;1.5\n1;a;1;Mar;RJ;4";
	const std::string expected = digitos + "\n1;a;2;Sol;SP;1.5\n1;a;1;Mar;RJ;4\nMar RJ 4\nSol SP 3\n";
	for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{4093}})
		EXPECT_EQ(run_in_memory(city_prize_ranking, input, chunk), expected) << "chunk " << chunk;
}

// Short lines and long ones are split apart; a long first field, which is
// never used, must not change what a line adds.
TEST(city_prize_ranking, splits_short_and_long_lines_alike)
{
	const std::string_view restos[] = {
		";d;2;Sol;SP;1.5", ";;d;;2;;Sol;;SP;;1.5;;", ";d;2;Sol;SP", ";d;2;Sol;SP;",
		";d;2;Sol;SP;1.5;7;8", ";d;2;Sol;SP;;", ";;;;;;", ";d;2;Sol;SP;1.5;",
		";d;2;Sol;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;SP;4",
	};
	for (const std::string_view resto : restos) {
		const std::string curta = "1" + std::string(resto) + "\n0\n";
		const std::string longa = std::string(70, '1') + std::string(resto) + "\n0\n";
		const std::string de_curta = run_in_memory(city_prize_ranking, curta);
		const std::string de_longa = run_in_memory(city_prize_ranking, longa);
		ASSERT_GE(de_curta.size(), curta.size());
		ASSERT_GE(de_longa.size(), longa.size());
		EXPECT_EQ(de_curta.substr(curta.size()), de_longa.substr(longa.size())) << resto;
	}
	EXPECT_EQ(run_in_memory(city_prize_ranking, "1;d;2;Sol;SP;1.5\n"), "1;d;2;Sol;SP;1.5\nSol SP 3\n");
}

} // namespace
