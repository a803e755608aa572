#include "hemisphere_finder.h"

#include "line_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The line followed by the reader's padding, of bytes that would change a
// field if they were read as part of it.
struct padded_line {
	std::string bytes;
	std::size_t size;

	explicit padded_line(const std::string &line) : bytes(line + std::string(line_padding, '7')), size(line.size()) {}
	std::string_view view() const { return std::string_view(bytes.data(), size); }
};

// A field below `limit`, one in `signed_one_in` of them signed and one in
// `decimal_one_in` with a decimal digit.
std::string field(std::mt19937 &random, unsigned limit, unsigned signed_one_in, unsigned decimal_one_in)
{
	std::string f;
	if (random() % signed_one_in == 0)
		f += '-';
	f += std::to_string(random() % limit);
	if (random() % decimal_one_in == 0)
		f += "." + std::to_string(random() % 10);
	return f;
}

// A record of the common shape, its fields now and then beyond their
// widths, and half the time one byte of it replaced by one of the bytes
// that change how it is split or read.
std::string random_record(std::mt19937 &random)
{
	std::string line;
	for (const unsigned limit : {100u, 1000u})
		line += field(random, limit, 2, 20) + ' ' + field(random, 60, 10, 20) + ' ' + field(random, 100, 10, 3) + ';';
	line.back() = '\n';
	if (random() % 2) {
		const std::string_view replacements = " ;.-+0e\n\rx";
		line[random() % line.size()] = replacements[random() % replacements.size()];
	}
	return line;
}

TEST(resposta_rapida, answers_the_common_lines_as_the_plain_way_does)
{
	const char *const common[] = {
		"-23 32 51;-46 38 10\n", "0 0 0;0 0 0\n", "-0 30 0;12 0 0\n", "-0 -0 -0;-0 -0 -0\n",
		"-1 60 0;-1 30 1800\n", "89 59 59.9;-179 59 59.9\n", "-30 99 99999;-29 99 99999\n",
		"-9. 59 59.99;-18 5 59.9\n", "-1 20 2400;-1 40 1200\n", "-0 0 0.0;0 -0 0.000\n",
		// Degrees at the bounds that the most minutes and seconds cannot
		// outweigh, and just inside them.
		"-2 99 999.9;-2 99 999\n", "-1 99 999.9;-1 60 0.0\n", "-29 99 9999;-2 9. 9999\n",
		"-01 99 99;-002 0 0\n", "-1 0 3600;-0 0 0.1\n", "-1. 99 99;-1.5 99 999\n",
	};
	for (const char *line : common) {
		const padded_line padded(line);
		EXPECT_FALSE(resposta_rapida(padded.view()).empty()) << line;
		EXPECT_EQ(resposta_rapida(padded.view()), resposta_simples(padded.view())) << line;
	}
}

TEST(resposta_rapida, leaves_other_lines_to_the_plain_way)
{
	const char *const others[] = {
		"12;-5\n", ";\n", "23  30 15;1 2 3\n", " 23 30;46\n", "1 2 3;4 5 6", "1 2 3;4 5 6 \n",
		"1 2 3 ;4 5 6\n", "1 2 3;4;5 6\n", "nan 0 0;0 0 0\n", "+1 2 3;4 5 6\n", "1 2 3;4 5 6\r\n",
		"1 2 3;4 5 123456789012345678901234\n", ".5 0 0;0 0 0\n", "0001 0.5 0.0001;0 0 0.0001\n",
		"-90. 59. 59.99;-18. 5. 59.999\n", "1 2 3-;4 5 6\n", "1 2 3;4 5 6-\n", "1 2 3.5.;4 5 6\n",
	};
	for (const char *line : others)
		EXPECT_TRUE(resposta_rapida(padded_line(line).view()).empty()) << line;
}

// Degrees near the bounds below which the minutes and seconds cannot
// outweigh them, with the most and the least minutes and seconds, in
// both texts: answered the quick way as the plain way answers them, all
// but those with two points less than five bytes apart, which take the
// plain way.
TEST(resposta_rapida, agrees_with_the_plain_way_at_the_bounds_of_the_degrees)
{
	const char *const graus[] = {"-0", "-1", "-2", "-3", "-9", "-01", "-02", "-10", "-29", "-30", "-1.", "-2.", "0", "1"};
	const char *const minutos[] = {"0", "1", "59", "60", "99", "9.", "-0"};
	const char *const segundos[] = {"0", "1", "59.9", "999.9", "999", "3600", "9999", "99999", "0.1"};
	std::vector<std::string> textos;
	for (const char *g : graus)
		for (const char *m : minutos)
			for (const char *s : segundos)
				textos.push_back(std::string(g) + ' ' + m + ' ' + s);
	int fast = 0;
	for (std::size_t i = 0; i < textos.size(); ++i) {
		const padded_line padded(textos[i] + ';' + textos[textos.size() - 1 - i] + '\n');
		const std::string_view rapida = resposta_rapida(padded.view());
		fast += rapida.empty() ? 0 : 1;
		ASSERT_TRUE(rapida.empty() || rapida == resposta_simples(padded.view())) << padded.view();
	}
	EXPECT_GT(fast, static_cast<int>(textos.size() * 4 / 5));
}

TEST(resposta_rapida, agrees_with_the_plain_way_on_random_records)
{
	std::mt19937 random(2024);
	int fast = 0;
	for (int round = 0; round < 200000; ++round) {
		const padded_line padded(random_record(random));
		const std::string_view rapida = resposta_rapida(padded.view());
		if (rapida.empty())
			continue;
		++fast;
		ASSERT_EQ(rapida, resposta_simples(padded.view())) << padded.view();
	}
	EXPECT_GT(fast, 50000);
}

} // namespace
