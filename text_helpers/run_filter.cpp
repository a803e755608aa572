#include "run_filter.h"

#include "line_reader.h"
#include "output_writer.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <sys/stat.h>

namespace {

// Written from a buffer of its own, since memory may have run out.
int report(const filter_streams &s, const char *program, const char *what)
{
	write_line(*s.io, s.errors, {program, ": ", what});
	return 1;
}

int fail(const filter_streams &s, const char *program, const char *what, int error)
{
	write_line(*s.io, s.errors, {program, ": ", what, " error: ", std::strerror(error)});
	return 1;
}

// Whether input and output are one regular file with input still unread
// (`prog <f >>f`): the answers would be read back as input, and the file
// would grow until the disk is full. After `prog <f >f` the shell has
// emptied the file, and nothing is left to read.
bool input_is_the_output(const filter_streams &s)
{
	struct stat input;
	struct stat output;
	if (s.io->fstat(s.input, &input) != 0 || s.io->fstat(s.output, &output) != 0)
		return false;
	if (!S_ISREG(input.st_mode) || input.st_dev != output.st_dev || input.st_ino != output.st_ino)
		return false;
	const off_t offset = s.io->lseek(s.input, 0, SEEK_CUR);
	return offset >= 0 && offset < input.st_size;
}

// The buffers are the run's first memory. When even they cannot be had,
// memory ran out before the program began, and the C++ runtime may have
// found none either for the reserve that it throws bad_alloc from: a throw
// would then abort the program. So they are tried without one first.
bool first_buffers_available()
{
	return fd_writer_memory_available() && fd_reader_memory_available();
}

} // namespace

int run_filter(const char *program, filter process, const filter_streams &s)
{
	if (input_is_the_output(s))
		return report(s, program, "input file is also the output");
	if (!first_buffers_available())
		return report(s, program, "Cannot allocate memory");
	output_writer out;
	line_reader in;
	bool out_of_memory = false;
	try {
		out = fd_writer(s.output, *s.io);
		in = fd_reader(s.input, &out, *s.io);
		process(in, out);
		give_back_unread_input(in);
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
	if (out_of_memory)
		return report(s, program, "Cannot allocate memory");
	if (in.error != 0)
		return fail(s, program, "read", in.error);
	return 0;
}
