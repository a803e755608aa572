#pragma once

#include "line_reader.h"
#include "output_writer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Runs one filter over the fuzzer's bytes in memory and returns what it
// wrote. The first byte chooses how many bytes the reader receives at a
// time, so that lines also cross the edges of its reads.
template <typename Filter>
std::string run_on_fuzz_input(const std::uint8_t *data, std::size_t size, Filter process)
{
	std::size_t chunk = 0;
	if (size > 0) {
		chunk = data[0] % 8;
		++data;
		--size;
	}
	std::string output;
	output_writer out = memory_writer(output);
	line_reader in = memory_reader(
		std::string_view(reinterpret_cast<const char *>(data), size), chunk, &out);
	process(in, out);
	flush_output(out);
	return output;
}
