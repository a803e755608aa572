#include "filter_main.h"

#include "line_reader.h"
#include "output_writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string_view>

namespace {

// One line on the error stream, put together without taking memory, since
// it may have to say that there is none.
void report(const filter_streams &s, std::initializer_list<std::string_view> parts)
{
	std::array<char, 512> line;
	std::size_t n = 0;
	for (const std::string_view part : parts) {
		const std::size_t taken = std::min(part.size(), line.size() - 1 - n);
		part.copy(line.data() + n, taken);
		n += taken;
	}
	line[n++] = '\n';
	write_all(*s.io, s.errors, line.data(), n);
}

int fail(const filter_streams &s, const char *program, const char *what, int error)
{
	report(s, {program, ": ", what, " error: ", std::strerror(error)});
	return 1;
}

// Writes out what a run that ran out of memory had computed: the output
// buffer and any lines read that are still to be echoed. Neither takes
// memory.
void keep_answers(line_reader &in, output_writer &out)
{
	echo_lines(in);
	flush_output(out);
}

} // namespace

int run_filter(const char *program, filter process, const filter_streams &s)
{
	output_writer out;
	line_reader in;
	bool out_of_memory = false;
	try {
		out = fd_writer(s.output, *s.io);
		in = fd_reader(s.input, &out, *s.io);
		process(in, out);
	} catch (const std::bad_alloc &) {
		out_of_memory = true;
		keep_answers(in, out);
	}
	flush_output(out);
	if (out.error == 0 && s.io->close(s.output) != 0 && errno != EBADF && errno != EINTR)
		out.error = errno;
	if (out.error == EPIPE)
		return 1;
	if (out.error != 0)
		return fail(s, program, "write", out.error);
	if (out_of_memory) {
		report(s, {program, ": Cannot allocate memory"});
		return 1;
	}
	if (in.error != 0)
		return fail(s, program, "read", in.error);
	return 0;
}
