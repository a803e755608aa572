#pragma once

#include "line_reader.h"
#include "output_writer.h"
#include "run_filter.h"

#include <cstddef>
#include <string>
#include <string_view>

// What a filter writes for `input`, handed to it `chunk` bytes at a time.
inline std::string run_in_memory(filter process, std::string_view input, std::size_t chunk = 0)
{
	std::string output;
	output_writer out = memory_writer(output);
	line_reader in = memory_reader(input, chunk, &out);
	process(in, out);
	flush_output(out);
	return output;
}
