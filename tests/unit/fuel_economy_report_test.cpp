#include "filter_in_memory.h"
#include "fuel_economy_report.h"

#include "line_reader.h"
#include "output_writer.h"

#include <gtest/gtest.h>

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

// consumo_quick of the first line of `line`, as the program hands it over
// from the reader's buffer: its newline, then the reader's padding of digits
// that would change a figure read into them. NaN when it is refused.
float quick_figure(const std::string &line, bool &taken, std::string_view &first_line)
{
	const std::string bytes = line + '\n' + std::string(line_padding, '9');
	first_line = std::string_view(line).substr(0, line.find('\n'));
	float figure = std::numeric_limits<float>::quiet_NaN();
	taken = consumo_quick(std::string_view(bytes.data(), first_line.size()), figure);
	return figure;
}

float quick_figure(const std::string &line, bool &taken)
{
	std::string_view first_line;
	return quick_figure(line, taken, first_line);
}

// The shapes that honest files hold, each taken the quick way with the
// plain way's figure bit for bit; odd text, left to the plain way or taken
// with its figure; rare text (what only strtod reads, a byte no figure
// holds) and a line past the masks' width, left to the plain way.
TEST(consumo_quick, takes_every_honest_shape_with_the_plain_figure)
{
	const char *const honest[] = {
		"ABC1234 300 20", "DEF5678 240 30", "ABC1234 150.5 10.25", "ABC1234 300 0", "ABC1234 0 0",
		"ABC1234/300 20", "ABC1234 1234567 12345", "ABC1234 5. 20.", "ABC1234 300 .5",
		"ABC1234 300 20\r",                     // CRLF: the CR ends the fuel text
		"ABC1234 300\r", "ABC1234 300",         // no fuel: 0, an infinite figure
		"ABC1234 300 ",                         // an empty fuel text
		"ABC1234 1234.5678 123.456", "ABC1234 123456 654321", "ABC1234 123456789 987654321\r",
		"ABC1234 1234567890123456 1", "ABC1234 0.000000000000000001 3", "ABC1234 3 0.000000000000000001\r", "ABC1234", "ABC1234 ", "", "AB",
		"ABC1234 12345678 8765432.1", "ABC1234 -300 20", "ABC1234 -0 5", "ABC1234 0 -0", "ABC1234 300 20 5",
		"ABC1234 1.2.3 20", "ABC1234 . 20", "ABC1234  300 20", "ABC1234 300  20", "A\rC 234 1 2", "ABC1234 9",
		"ABC1234 \r", "ABC12\r4 300 20",
		// Blanks, signs and zeros where atof takes them.
		"ABC1234 +300 -20", "ABC1234 \t300 20", "ABC1234 300 20 ", "ABC1234 300 20\t", "ABC1234 300 \t 20\t \r",
		"ABC1234 300\t20", "ABC1234 300\t 20", "ABC1234 \t 300 20", "ABC1234 00300 020", "ABC1234 0000000300.50 0020",
		"ABC1234 -0 -0", "ABC1234 - 20", "ABC1234 300 -", "ABC1234 +. 5", "ABC1234 5 -.", "ABC1234 -.5 +.25",
		"ABC1234 +-5 3", "ABC1234 300-20 5", "ABC1234 300+ 20", "ABC1234 1234567.8 -0.0000001", "ABC1234 9007199254740992 1",
		"ABC1234 90071992547409.92 1", "ABC1234 300 2..", "ABC1234 12345678 1234.5678",
		// Past the first try's 8 digits and a point, by one byte.
		"ABC1234 123456789 1.5 \t", "ABC1234 12345678. 5", "ABC1234 .12345678 5\r", "ABC1234 1 -12345678",
		// A CR anywhere is a blank to atof and no cut to strpos.
		"ABC1234 300\r 20", "ABC1234 \r300\r20", "ABC1234 300 20\r\r", "ABC1234 300 \r20"};
	for (const char *line : honest) {
		bool taken = false;
		const float quick = quick_figure(line, taken);
		EXPECT_TRUE(taken) << line;
		if (taken) {
			EXPECT_EQ(bits(quick), bits(consumo_plain(line))) << line;
		}
	}
	const char *const odd[] = {"ABC1234 300 20,5", "ABC1234 3:0 20", "ABC1234 \t300 20", "ABC1234 x 20",
	                           "ABC1234 30\xb0 20", "ABC1234 +300 -20"};
	for (const char *line : odd) {
		bool taken = false;
		const float quick = quick_figure(line, taken);
		if (taken) {
			EXPECT_EQ(bits(quick), bits(consumo_plain(line))) << line;
		}
	}
	const std::string long_line = "ABC1234 300 20" + std::string(60, ' ');
	const std::string others[] = {"ABC1234 1e3 20",  "ABC1234 300 2E1", "ABC1234 0x1f 20",
	                              "ABC1234 inf 20",  "ABC1234 300 nan", "ABC1234 12345678901234567890 1", "ABC1234 3 12345678901234567890\r",
	                              "ABC1234 1234567890123456789 1", "ABC1234 9007199254740993 1", "ABC1234 300\v20", "ABC1234 300 20\f", std::string("ABC1234 3\0 20", 14),
	                              "ABC1234 300 20,5", long_line};
	for (const std::string &line : others) {
		bool taken = true;
		quick_figure(line, taken);
		EXPECT_FALSE(taken) << line;
	}
}

// One to three spaces and tabs.
std::string blanks(std::mt19937 &random)
{
	std::string b;
	for (unsigned n = 1 + random() % 3; n > 0; --n)
		b += random() % 2 ? ' ' : '\t';
	return b;
}

// A figure of `width` digits (from 1 to 20), its first not 0 but for 0, one
// time in three with a point among them or around them, one time in eight
// padded with zeros, one time in four signed, one time in eight behind
// blanks.
std::string figure(std::mt19937 &random, unsigned width)
{
	std::string f(1, static_cast<char>(width == 1 ? '0' + random() % 10 : '1' + random() % 9));
	while (f.size() < width)
		f += static_cast<char>('0' + random() % 10);
	if (random() % 8 == 0)
		f.insert(0, 1 + random() % 4, '0');
	if (random() % 3 == 0)
		f.insert(random() % (f.size() + 1), ".");
	if (random() % 4 == 0)
		f.insert(0, random() % 2 ? "-" : "+");
	if (random() % 8 == 0)
		f.insert(0, blanks(random));
	return f;
}

std::string figure(std::mt19937 &random)
{
	// Mostly the widths of every day, now and then the widest.
	return figure(random, random() % 4 == 0 ? 1 + random() % 20 : 1 + random() % 9);
}

// A car line of random figures, its fuel now and then left out, one time in
// eight with trailing blanks, one time in four ended by a CR, one time in
// three with one byte from `first_changed` on replaced by one of
// `replacements`.
std::string random_car_line(std::mt19937 &random, std::string_view replacements, std::size_t first_changed)
{
	std::string line = "CAR" + std::to_string(1000 + random() % 9000) + ' ' + figure(random);
	if (random() % 16 != 0)
		line += ' ' + (random() % 50 == 0 ? std::string("0") : figure(random));
	if (random() % 8 == 0)
		line += blanks(random);
	if (random() % 4 == 0)
		line += '\r';
	if (random() % 3 == 0) {
		const char replacement = replacements[random() % replacements.size()];
		line[first_changed + random() % (line.size() - first_changed)] = replacement;
	}
	return line;
}

TEST(consumo_quick, agrees_with_the_plain_way_on_random_car_lines)
{
	std::mt19937 random(77);
	const std::string_view replacements = " .-+0e\r,x\n\t";
	int quick = 0;
	for (int round = 0; round < 200000; ++round) {
		const std::string line = random_car_line(random, replacements, 0);
		bool taken = false;
		std::string_view first_line;
		const float figure = quick_figure(line, taken, first_line);
		if (!taken)
			continue;
		++quick;
		ASSERT_EQ(bits(figure), bits(consumo_plain(first_line))) << line;
	}
	EXPECT_GT(quick, 130000);
}

// Every figure of up to six bytes of digits and points, its digits all
// different so that one out of place shows: the figure of each pair of them,
// the fuel also after a CR, against the plain way.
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

TEST(consumo_quick, takes_every_shape_of_short_figures_the_plain_way)
{
	const std::vector<std::string> figures = figures_of_digits_and_points();
	for (const std::string &distance : figures) {
		for (const std::string &fuel : figures) {
			for (const char *end : {"", "\r"}) {
				const std::string line = "ABC1234 " + distance + ' ' + fuel + end;
				bool taken = false;
				const float quick = quick_figure(line, taken);
				ASSERT_TRUE(taken) << line;
				if (taken) {
					ASSERT_EQ(bits(quick), bits(consumo_plain(line))) << line;
				}
			}
		}
	}
}

// Every figure of at most four digits with each number of decimals, and the
// same digits behind four more, as the distance over a fuel of 1 and as the
// fuel under a distance of 1: the quotient bit for bit the plain way's.
TEST(consumo_quick, values_every_short_figure_the_plain_way)
{
	for (unsigned mantissa = 0; mantissa < 10000; ++mantissa) {
		const std::string digits = std::to_string(mantissa);
		for (std::size_t decimals = 0; decimals < 4; ++decimals) {
			const std::string padded = std::string(decimals + 1 - std::min(decimals + 1, digits.size()), '0') + digits;
			for (const std::string &whole : {padded, "5793" + padded}) {
				std::string f = whole;
				if (decimals > 0)
					f.insert(f.size() - decimals, ".");
				for (const std::string &line : {"ABC1234 " + f + " 1", "ABC1234 1 " + f}) {
					bool taken = false;
					const float quick = quick_figure(line, taken);
					ASSERT_TRUE(taken) << line;
					if (taken) {
						ASSERT_EQ(bits(quick), bits(consumo_plain(line))) << line;
					}
				}
			}
		}
	}
}

// A count line of `count`, now and then behind blanks or a `+`, followed
// by blanks or by text, or negative; one time in four ended by a CR.
std::string count_line(std::mt19937 &random, unsigned count)
{
	std::string line = std::to_string(count);
	if (random() % 8 == 0)
		line.insert(0, random() % 2 ? "+" : blanks(random));
	if (random() % 8 == 0)
		line += random() % 4 == 0 ? " cars" : blanks(random);
	if (random() % 32 == 0)
		line.insert(0, "-");
	return line + (random() % 4 == 0 ? "\r\n" : "\n");
}

// Blocks of random car lines, some of other shapes, some CRLF, some of NaN
// or infinite figures, some counts short or long, read in pieces of every
// size: the quick way writes what the plain reading writes.
TEST(fuel_economy_report, writes_what_the_plain_reading_writes)
{
	std::mt19937 random(79);
	const std::string_view replacements = " .-+0e\r,x\n\t";
	for (int round = 0; round < 300; ++round) {
		std::string input;
		for (int block = 0; block < 4; ++block) {
			const unsigned cars = random() % 40;
			input += count_line(random, cars + random() % 3);
			for (unsigned c = 0; c < cars; ++c)
				input += random_car_line(random, replacements, 0) + '\n';
		}
		input += random() % 2 ? "0\n" : "0\r\n";
		const std::string expected = run_in_memory(fuel_economy_report_plain, input);
		for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{1 + random() % 100}})
			ASSERT_EQ(run_in_memory(fuel_economy_report_quick, input, chunk), expected) << input << "chunk " << chunk;
	}
}

// Runs of refused car lines of every kind (an exponent, a hex figure, 20
// digits, 64 bytes), from one line to thousands, among honest ones and
// across blocks, so that refused lines stand at every place in the windows
// and the block's end falls among them: the quick way writes what the
// plain reading writes.
TEST(fuel_economy_report, writes_what_the_plain_reading_writes_around_runs_of_refused_lines)
{
	const std::string refused[] = {"EXP1234 3e2 20", "HEX1234 300 0x1f", "DIG1234 12345678901234567890 20",
	                               "LONG123 300 20 " + std::string(50, 'n')};
	std::mt19937 random(83);
	for (const std::string &odd : refused) {
		for (const unsigned run : {1u, 2u, 3u, 17u, 300u, 5000u}) {
			std::string input;
			for (unsigned round = 0; round < 4; ++round) {
				// A block of the run and some honest lines, or a block ending
				// inside the run.
				const unsigned honest = 1 + random() % 40;
				input += std::to_string(round % 2 == 0 ? run + honest : 1 + run / 2) + '\n';
				for (unsigned k = 0; k < run; ++k)
					input += odd + std::to_string(k % 7) + '\n';
				for (unsigned k = 0; k < honest; ++k)
					input += "CAR" + std::to_string(1000 + random() % 9000) + ' ' + std::to_string(random() % 900) +
					         ' ' + std::to_string(1 + random() % 60) + '\n';
			}
			input += "0\n";
			const std::string expected = run_in_memory(fuel_economy_report_plain, input);
			for (const std::size_t chunk : {std::size_t{0}, std::size_t{1 + random() % 200}})
				ASSERT_EQ(run_in_memory(fuel_economy_report_quick, input, chunk), expected) << odd << " run " << run;
		}
	}
}

} // namespace
