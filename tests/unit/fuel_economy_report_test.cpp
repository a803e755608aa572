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
		std::string line = "CAR" + std::to_string(1000 + random() % 9000) + ' ' + figure(random) + ' ' + figure(random);
		if (random() % 3 == 0)
			line[8 + random() % (line.size() - 8)] = replacements[random() % replacements.size()];
		bool taken = false;
		const float quick = quick_figure(line, taken);
		if (!taken)
			continue;
		++fast;
		ASSERT_EQ(bits(quick), bits(consumo_simples(line))) << line;
	}
	EXPECT_GT(fast, 50000);
}

} // namespace
