#include "run_filter.h"

#include "line_reader.h"
#include "output_writer.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace {

int fail(const filter_streams &s, const char *program, const char *what, int error)
{
	write_line(*s.io, s.errors, {program, ": ", what, " error: ", std::strerror(error)});
	return 1;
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
		// What had been computed still goes out, the lines read and not yet
		// echoed with the output below; neither takes memory.
		out_of_memory = true;
		echo_lines(in);
	}
	flush_output(out);
	if (out.error == 0 && s.io->close(s.output) != 0 && errno != EBADF && errno != EINTR)
		out.error = errno;
	if (out.error == EPIPE)
		return 1;
	if (out.error != 0)
		return fail(s, program, "write", out.error);
	if (out_of_memory) {
		// Written from a buffer of its own: memory has run out.
		write_line(*s.io, s.errors, {program, ": Cannot allocate memory"});
		return 1;
	}
	if (in.error != 0)
		return fail(s, program, "read", in.error);
	return 0;
}
