#include "filter_in_memory.h"
#include "fuel_economy_report.h"

#include "line_reader.h"
#include "output_writer.h"

#include <gtest/gtest.h>

#include <cstddef>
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

} // namespace
