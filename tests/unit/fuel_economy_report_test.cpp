#include "filter_in_memory.h"
#include "fuel_economy_report.h"

#include "line_reader.h"
#include "output_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Lines far longer than the reader's first buffer: the distance of the first
// car (300) hides behind 300000 zeros and its fuel (20) ends in 300000 more,
// so only a line read whole gives it the value 15 below the other car's 30.
TEST(fuel_economy_report, reads_car_lines_of_any_length_whole)
{
	const std::string zeros(300000, '0');
	const std::string input = "2\nLONGCAR " + zeros + "300 20." + zeros + "\nSHORTER 600 20\n0\n";
	for (const std::size_t chunk : {std::size_t{0}, std::size_t{4093}})
		EXPECT_EQ(run_in_memory(fuel_economy_report, input, chunk), "LONGCAR\n") << "chunk " << chunk;
}

std::uint32_t bits(float f)
{
	std::uint32_t b;
	std::memcpy(&b, &f, sizeof b);
	return b;
}

// consumo_rapido of a line with the reader's padding behind it, of digits
// that would change a figure read into them; NaN when it leaves the line.
float quick_figure(const std::string &line, bool &taken)
{
	const std::string padded = line + std::string(line_padding, '9');
	float figure = std::numeric_limits<float>::quiet_NaN();
	taken = consumo_rapido(std::string_view(padded.data(), line.size()), figure);
	return figure;
}

std::string figure(std::mt19937 &random)
{
	std::string f;
	if (random() % 8 == 0)
		f += '-';
	f += std::to_string((random() >> (random() % 32)) % 10000000);
	if (random() % 2)
		f.insert(random() % (f.size() + 1), ".");
	return f;
}

// A car line of random figures, one time in three with one byte from
// `first_changed` on replaced by one of `replacements`.
std::string random_car_line(std::mt19937 &random, std::string_view replacements, std::size_t first_changed)
{
	std::string line = "CAR" + std::to_string(1000 + random() % 9000) + ' ' + figure(random) + ' ' + figure(random);
	if (random() % 3 == 0) {
		const char replacement = replacements[random() % replacements.size()];
		line[first_changed + random() % (line.size() - first_changed)] = replacement;
	}
	return line;
}

TEST(consumo_rapido, gives_the_figure_of_the_plain_way_bit_for_bit)
{
	const char *const common[] = {"ABC1234 300 20", "DEF5678 240 30", "ABC1234 150.5 10.25", "ABC1234 300 0",
	                              "ABC1234 0 0", "ABC1234 -0 5", "ABC1234/300 20", "ABC1234 1234567 12345"};
	for (const char *line : common) {
		bool taken = false;
		const float quick = quick_figure(line, taken);
		EXPECT_TRUE(taken) << line;
		EXPECT_EQ(bits(quick), bits(consumo_simples(line))) << line;
	}
	const char *const others[] = {"ABC1234", "ABC1234 300", "ABC1234 300 20\r", "ABC1234 300 20,5", "ABC1234  300 20",
	                              "ABC1234 300 20 ", "ABC1234 300 .5", "ABC1234 +300 20", "ABC1234 1e3 20",
	                              "ABC1234 12345678 20", "ABC1234 1234567 1234567890"};
	for (const char *line : others) {
		bool taken = true;
		quick_figure(line, taken);
		EXPECT_FALSE(taken) << line;
	}
}

TEST(consumo_rapido, agrees_with_the_plain_way_on_random_car_lines)
{
	std::mt19937 random(77);
	const std::string_view replacements = " .-+0e\r,x";
	int fast = 0;
	for (int round = 0; round < 200000; ++round) {
		const std::string line = random_car_line(random, replacements, 8);
		bool taken = false;
		const float quick = quick_figure(line, taken);
		if (!taken)
			continue;
		++fast;
		ASSERT_EQ(bits(quick), bits(consumo_simples(line))) << line;
	}
	EXPECT_GT(fast, 50000);
}

// carro_rapido of a line, its newline and the reader's padding of digits
// that would change a figure read into them: its figure, or NaN when it
// leaves the line, with the length it took.
float quick_car(const std::string &line, std::size_t &taken)
{
	const std::string padded = line + '\n' + std::string(line_padding, '9');
	float figure = std::numeric_limits<float>::quiet_NaN();
	taken = carro_rapido(std::string_view(padded.data(), line.size() + 1), figure);
	return figure;
}

TEST(carro_rapido, gives_the_figure_of_the_plain_way_bit_for_bit)
{
	const char *const common[] = {"ABC1234 300 20",        "DEF5678 240 30",   "ABC1234 150.5 10.25",
	                              "ABC1234 300 0",         "ABC1234 0 0",      "ABC1234/300 20",
	                              "ABC1234 1234567 12345", "ABC1234 5. 20.",   "A\rC 234 12345678 8765432",
	                              "ABC1234 0.000001 7.5",  "ABC1234 9 1234.56"};
	for (const char *line : common) {
		std::size_t taken = 0;
		const float quick = quick_car(line, taken);
		EXPECT_EQ(taken, std::string_view(line).size() + 1) << line;
		EXPECT_EQ(bits(quick), bits(consumo_simples(line))) << line;
	}
	const char *const others[] = {"ABC1234",         "ABC1234 300",         "ABC1234 300 20\r",
	                              "ABC1234 300 20,5", "ABC1234  300 20",     "ABC1234 300 20 ",
	                              "ABC1234 300 .5",  "ABC1234 +300 20",     "ABC1234 -300 20",
	                              "ABC1234 1e3 20",  "ABC1234 123456789 20", "ABC1234 1.2.3 20",
	                              "ABC1234 30 1.2.", "ABC12\n4 300 20",      "ABC1234 12345678 123456789",
	                              "ABC1234 . 20",    "ABC1234 300 20 5",    "ABC1234 3:0 20",
	                              "ABC1234 30/ 20",  "ABC1234 300 2\xb0",   ""};
	for (const char *line : others) {
		std::size_t taken = 1;
		quick_car(line, taken);
		EXPECT_EQ(taken, 0u) << line;
	}
}

// A newline past the bytes handed over, such as one left in the buffer by
// an earlier line, does not end a line.
TEST(carro_rapido, takes_only_a_line_whose_newline_it_was_handed)
{
	const std::string bytes = "ABC1234 300 20\n" + std::string(line_padding, '\n');
	float figure = 0;
	EXPECT_EQ(carro_rapido(std::string_view(bytes.data(), 14), figure), 0u);
	EXPECT_EQ(carro_rapido(std::string_view(bytes.data(), 15), figure), 15u);
}

// Every figure of up to six bytes of digits and points, its digits all
// different so that one out of place shows: whether the line is taken and
// the figure it gives, against the plain way, for each pair of them.
std::vector<std::string> figures_of_digits_and_points()
{
	std::vector<std::string> figures;
	for (unsigned length = 0; length <= 6; ++length) {
		for (unsigned points = 0; points < 1u << length; ++points) {
			std::string f;
			char digit = '9';
			for (unsigned i = 0; i < length; ++i)
				f += (points >> i & 1) != 0 ? '.' : digit--;
			figures.push_back(f);
		}
	}
	return figures;
}

bool of_the_common_shape(const std::string &f)
{
	const auto points = std::count(f.begin(), f.end(), '.');
	return f.size() > static_cast<std::size_t>(points) && points <= 1 && f[0] != '.';
}

TEST(carro_rapido, takes_every_shape_of_short_figures_the_plain_way)
{
	const std::vector<std::string> figures = figures_of_digits_and_points();
	int fast = 0;
	for (const std::string &distance : figures) {
		for (const std::string &fuel : figures) {
			const std::string line = "ABC1234 " + distance + ' ' + fuel;
			std::size_t taken = 0;
			const float quick = quick_car(line, taken);
			ASSERT_EQ(taken != 0, of_the_common_shape(distance) && of_the_common_shape(fuel)) << line;
			if (taken == 0)
				continue;
			++fast;
			ASSERT_EQ(taken, line.size() + 1) << line;
			ASSERT_EQ(bits(quick), bits(consumo_simples(line))) << line;
		}
	}
	// One to six bytes, the point in none or one of the places after the
	// first: 21 shapes of each figure.
	EXPECT_EQ(fast, 21 * 21);
}

// Every figure of at most four digits with each number of decimals, as the
// distance over a fuel of 1 and as the fuel under a distance of 1: its value
// and the quotient bit for bit the plain way's.
TEST(carro_rapido, values_every_short_figure_the_plain_way)
{
	for (unsigned mantissa = 0; mantissa < 10000; ++mantissa) {
		const std::string digits = std::to_string(mantissa);
		for (std::size_t decimals = 0; decimals < 4; ++decimals) {
			const std::string padded = std::string(decimals + 1 - std::min(decimals + 1, digits.size()), '0') + digits;
			std::string f = padded;
			if (decimals > 0)
				f.insert(f.size() - decimals, ".");
			for (const std::string &line : {"ABC1234 " + f + " 1", "ABC1234 1 " + f}) {
				std::size_t taken = 0;
				const float quick = quick_car(line, taken);
				ASSERT_EQ(taken, line.size() + 1) << line;
				ASSERT_EQ(bits(quick), bits(consumo_simples(line))) << line;
			}
		}
	}
}

TEST(carro_rapido, agrees_with_the_plain_way_on_random_car_lines)
{
	std::mt19937 random(78);
	const std::string_view replacements = " .-+0e\r,x\n";
	int fast = 0;
	for (int round = 0; round < 200000; ++round) {
		const std::string line = random_car_line(random, replacements, 0);
		std::size_t taken = 0;
		const float quick = quick_car(line, taken);
		if (taken == 0)
			continue;
		++fast;
		// A newline put into the line ends it there.
		const std::string_view first_line = std::string_view(line).substr(0, line.find('\n'));
		ASSERT_EQ(taken, first_line.size() + 1) << line;
		ASSERT_EQ(bits(quick), bits(consumo_simples(first_line))) << line;
	}
	EXPECT_GT(fast, 50000);
}

// The newlines of random stretches, from none to all of their bytes, with
// newlines in the padding behind them that must not count, against a
// search byte by byte.
TEST(acha_quebras, finds_the_newlines_a_byte_search_finds)
{
	std::mt19937 random(80);
	for (int round = 0; round < 20000; ++round) {
		const std::size_t length = random() % (bytes_por_trecho + 40);
		const unsigned in_64 = random() % 65;
		std::string bytes;
		for (std::size_t i = 0; i < length; ++i)
			bytes += random() % 64 < in_64 ? '\n' : 'x';
		bytes += std::string(line_padding, '\n');
		std::vector<std::uint16_t> expected;
		for (std::size_t i = 0; i < std::min(length, bytes_por_trecho); ++i)
			if (bytes[i] == '\n')
				expected.push_back(static_cast<std::uint16_t>(i));
		quebras_do_trecho fins;
		const std::size_t found = acha_quebras(std::string_view(bytes.data(), length), fins);
		ASSERT_EQ(std::vector<std::uint16_t>(fins.begin(), fins.begin() + static_cast<std::ptrdiff_t>(found)), expected)
			<< "length " << length << ", " << in_64 << " in 64";
	}
}

// Blocks of random car lines, some of other shapes, some of NaN or infinite
// figures, some counts short or long, read in pieces of every size: the
// program writes what its plain reading writes.
TEST(fuel_economy_report, writes_what_the_plain_reading_writes)
{
	std::mt19937 random(79);
	const std::string_view replacements = " .-+0e\r,x\n";
	for (int round = 0; round < 300; ++round) {
		std::string input;
		for (int block = 0; block < 4; ++block) {
			const unsigned cars = random() % 40;
			input += std::to_string(cars + random() % 3) + '\n';
			for (unsigned c = 0; c < cars; ++c) {
				std::string line = "CAR" + std::to_string(1000 + random() % 9000) + ' ' + figure(random) + ' ' +
				                   (random() % 50 == 0 ? "0" : figure(random));
				if (random() % 4 == 0)
					line[random() % line.size()] = replacements[random() % replacements.size()];
				input += line + '\n';
			}
		}
		input += "0\n";
		const std::string expected = run_in_memory(fuel_economy_report_simples, input);
		for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{1 + random() % 100}})
			ASSERT_EQ(run_in_memory(fuel_economy_report, input, chunk), expected) << input << "chunk " << chunk;
	}
}

} // namespace
