#include "run_filter.h"

#include "line_reader.h"
#include "output_writer.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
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

bool same_file(const struct stat &a, const struct stat &b)
{
	return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether input is left after the input's offset, whose end is `size`, or,
// where no size is given, the end that the descriptor seeks to; the offset
// is put back where it stood.
bool input_left(const filter_streams &s, off_t size)
{
	const off_t offset = s.io->lseek(s.input, 0, SEEK_CUR);
	if (offset < 0)
		return false;
	if (size < 0) {
		size = s.io->lseek(s.input, 0, SEEK_END);
		s.io->lseek(s.input, offset, SEEK_SET);
	}
	return offset < size;
}

// Whether input and output are one file that the answers would be read
// back from, so that the run would go on without end: one regular file
// with input still unread (`prog <f >>f`), which would grow until the disk
// is full; one FIFO or pipe, whose reader would take the program's own
// answers, and which has no offset to tell how much is left; one block
// device with input left before its end, which would be overwritten with
// answers (its st_size is 0: the end is sought). After `prog <f >f` the
// shell has emptied the file, and nothing is left to read. A terminal, a
// character device such as /dev/null and a socket read other bytes than
// are written to them, and are never refused.
bool input_is_the_output(const filter_streams &s)
{
	struct stat input;
	struct stat output;
	if (s.io->fstat(s.input, &input) != 0 || s.io->fstat(s.output, &output) != 0)
		return false;
	if ((input.st_mode & S_IFMT) != (output.st_mode & S_IFMT))
		return false;
	if (S_ISREG(input.st_mode))
		return same_file(input, output) && input_left(s, input.st_size);
	if (S_ISFIFO(input.st_mode))
		return same_file(input, output);
	if (S_ISBLK(input.st_mode))
		return input.st_rdev == output.st_rdev && input_left(s, -1);
	return false;
}

// The answers computed go out, then the run's one line of report, if any;
// nothing here takes memory. The exit status.
int finish_run(const filter_streams &s, const char *program, output_writer &out, const line_reader &in,
               bool out_of_memory)
{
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

// The run in progress, for the new handler to finish.
struct run_in_progress {
	const filter_streams *streams = nullptr;
	const char *program = nullptr;
	output_writer *out = nullptr;
	line_reader *in = nullptr;
};
run_in_progress running;
const char *handled_program = "";

// Names the run in progress for as long as it lasts.
struct run_named {
	explicit run_named(const run_in_progress &run) { running = run; }
	~run_named() { running = {}; }
	run_named(const run_named &) = delete;
	run_named &operator=(const run_named &) = delete;
};

// A failed allocation ends the process here, inside operator new, instead
// of throwing: a throw needs memory of the C++ runtime, which may have none
// left (its reserve for exceptions is itself taken at start). Every answer
// computed still goes out, the lines read and not yet echoed with them.
[[noreturn]] void end_when_memory_runs_out()
{
	if (running.out == nullptr) {
		write_line(system_io, STDERR_FILENO, {handled_program, ": Cannot allocate memory"});
		_exit(1);
	}
	echo_lines(*running.in);
	_exit(finish_run(*running.streams, running.program, *running.out, *running.in, true));
}

} // namespace

void end_process_when_memory_runs_out(const char *program)
{
	handled_program = program;
	std::set_new_handler(end_when_memory_runs_out);
}

int run_filter(const char *program, filter process, const filter_streams &s)
{
	if (input_is_the_output(s))
		return report(s, program, "input file is also the output");
	output_writer out;
	line_reader in;
	const run_named named({&s, program, &out, &in});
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
	} catch (const std::length_error &) {
		// A table grown to the most its container can hold, which a 32-bit
		// machine can reach: memory that runs out as well.
		out_of_memory = true;
		echo_lines(in);
	}
	return finish_run(s, program, out, in, out_of_memory);
}
