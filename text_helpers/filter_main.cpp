#include "filter_main.h"

#include "line_reader.h"
#include "output_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

int fail(const char *program, const char *what, int error)
{
	std::fprintf(stderr, "%s: %s error: %s\n", program, what, std::strerror(error));
	return 1;
}

} // namespace

int run_filter(const char *program, filter process)
{
	output_writer out = fd_writer(STDOUT_FILENO);
	line_reader in = fd_reader(STDIN_FILENO, &out);
	process(in, out);
	flush_output(out);
	if (out.error == 0 && ::close(STDOUT_FILENO) != 0 && errno != EBADF && errno != EINTR)
		out.error = errno;
	if (out.error == EPIPE)
		return 1;
	if (out.error != 0)
		return fail(program, "write", out.error);
	if (in.error != 0)
		return fail(program, "read", in.error);
	return 0;
}
