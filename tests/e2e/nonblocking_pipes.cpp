// nonblocking_pipes PROGRAM INPUT: runs PROGRAM on INPUT, repeated until
// its answers fill several pipes, through pipes whose program ends are non-blocking, as a
// parent process may hand them over: standard input written slowly in small
// pieces, standard output read slowly after a pause, then both. Each run
// must give the bytes of a run from and to plain files, status 0 and
// nothing on standard error, and leave the pipes non-blocking.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

[[noreturn]] void die(const char *what)
{
	std::perror(what);
	std::exit(2);
}

std::string read_file(const char *path)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		die(path);
	return std::string(std::istreambuf_iterator<char>(in), {});
}

int memory_file(const std::string &contents)
{
	const int fd = ::memfd_create("nonblocking_pipes", 0);
	if (fd < 0)
		die("memfd_create");
	for (std::size_t done = 0; done < contents.size();) {
		const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
		if (n < 0)
			die("write");
		done += static_cast<std::size_t>(n);
	}
	::lseek(fd, 0, SEEK_SET);
	return fd;
}

std::string contents_of(int fd)
{
	std::string bytes;
	::lseek(fd, 0, SEEK_SET);
	char piece[65536];
	ssize_t n;
	while ((n = ::read(fd, piece, sizeof piece)) > 0)
		bytes.append(piece, static_cast<std::size_t>(n));
	return bytes;
}

bool non_blocking(int fd)
{
	return (::fcntl(fd, F_GETFL) & O_NONBLOCK) != 0;
}

void make_non_blocking(int fd)
{
	if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0)
		die("fcntl");
}

pid_t start(const char *program, int in, int out, int err)
{
	const pid_t pid = ::fork();
	if (pid < 0)
		die("fork");
	if (pid == 0) {
		::dup2(in, 0);
		::dup2(out, 1);
		::dup2(err, 2);
		for (int fd = 3; fd < 64; ++fd)
			::close(fd);
		::execl(program, program, static_cast<char *>(nullptr));
		_exit(127);
	}
	return pid;
}

int status_of(pid_t pid)
{
	int status;
	while (::waitpid(pid, &status, 0) < 0)
		if (errno != EINTR)
			die("waitpid");
	return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct result {
	int status;
	std::string output;
	std::string errors;
	bool flags_kept = true;
};

result from_files(const char *program, const std::string &input)
{
	const int in = memory_file(input);
	const int out = memory_file("");
	const int err = memory_file("");
	const int status = status_of(start(program, in, out, err));
	result r{status, contents_of(out), contents_of(err)};
	::close(in);
	::close(out);
	::close(err);
	return r;
}

// Set once the program has ended, so that a writer never waits for a
// reader that is gone.
std::atomic<bool> program_ended{false};

// Pieces of 1 to 997 bytes, a short pause after every few, so that the
// program often finds its input empty.
void write_slowly(int fd, const std::string &input)
{
	std::size_t size = 1;
	for (std::size_t done = 0, pieces = 0; done < input.size() && !program_ended; ++pieces) {
		pollfd p{fd, POLLOUT, 0};
		if (::poll(&p, 1, 20) <= 0)
			continue;
		const std::size_t n = std::min(size, input.size() - done);
		const ssize_t written = ::write(fd, input.data() + done, n);
		if (written < 0)
			die("write to the program");
		done += static_cast<std::size_t>(written);
		size = size * 7 % 997 + 1;
		if (pieces % 4 == 0)
			std::this_thread::sleep_for(std::chrono::microseconds(500));
	}
	::close(fd);
}

bool has_ended(pid_t pid, int &status)
{
	int how;
	if (::waitpid(pid, &how, WNOHANG) != pid)
		return false;
	status = WIFEXITED(how) ? WEXITSTATUS(how) : 128 + WTERMSIG(how);
	return true;
}

bool readable(int fd, int timeout)
{
	pollfd p{fd, POLLIN, 0};
	return ::poll(&p, 1, timeout) > 0;
}

// Reads until the program has ended and the pipe is empty (the caller keeps
// a copy of the write end, so the pipe never ends); when `slowly`, after a
// pause that lets the pipe fill, in pieces of 4000 bytes with a pause
// between them.
std::string read_output(int fd, pid_t pid, int &status, bool slowly)
{
	if (slowly)
		std::this_thread::sleep_for(std::chrono::milliseconds(200));
	std::string output;
	char piece[4000];
	bool ended = false;
	for (;;) {
		if (!readable(fd, ended ? 0 : 20)) {
			if (ended)
				return output;
			ended = has_ended(pid, status);
			program_ended = ended;
			continue;
		}
		const ssize_t n = ::read(fd, piece, sizeof piece);
		if (n < 0 && errno != EINTR)
			die("read from the program");
		if (n > 0)
			output.append(piece, static_cast<std::size_t>(n));
		if (slowly && !ended)
			std::this_thread::sleep_for(std::chrono::microseconds(300));
	}
}

result through_pipes(const char *program, const std::string &input, bool input_non_blocking,
                     bool output_non_blocking)
{
	int in[2];
	int out[2];
	if (::pipe(in) != 0 || ::pipe(out) != 0)
		die("pipe");
	if (input_non_blocking)
		make_non_blocking(in[0]);
	if (output_non_blocking)
		make_non_blocking(out[1]);
	const int err = memory_file("");
	const int input_file = input_non_blocking ? -1 : memory_file(input);
	const pid_t pid = start(program, input_non_blocking ? in[0] : input_file, out[1], err);
	program_ended = false;
	std::thread writer;
	if (input_non_blocking)
		writer = std::thread(write_slowly, in[1], std::cref(input));
	else
		::close(in[1]);
	result r;
	r.output = read_output(out[0], pid, r.status, output_non_blocking);
	if (writer.joinable())
		writer.join();
	r.errors = contents_of(err);
	// The program's ends, still open here, share their flags with it.
	r.flags_kept = (!input_non_blocking || non_blocking(in[0])) && (!output_non_blocking || non_blocking(out[1]));
	for (const int fd : {in[0], out[0], out[1], err, input_file})
		if (fd >= 0)
			::close(fd);
	return r;
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: nonblocking_pipes PROGRAM INPUT\n");
		return 2;
	}
	::signal(SIGPIPE, SIG_IGN);
	const char *program = argv[1];
	const std::string piece = read_file(argv[2]);
	std::string input = piece;
	result expected = from_files(program, input);
	while (expected.status == 0 && expected.errors.empty() && expected.output.size() < 4 * 65536 &&
	       input.size() < (std::size_t{64} << 20)) {
		input += input;
		expected = from_files(program, input);
	}
	if (expected.status != 0 || !expected.errors.empty() || expected.output.size() < 4 * 65536) {
		std::fprintf(stderr, "the run from files gave status %d and %zu bytes: no test of full pipes\n",
		             expected.status, expected.output.size());
		return 1;
	}
	int failed = 0;
	const struct {
		const char *name;
		bool input;
		bool output;
	} cases[] = {{"non-blocking input", true, false},
	             {"non-blocking output", false, true},
	             {"non-blocking input and output", true, true}};
	for (const auto &c : cases) {
		const result r = through_pipes(program, input, c.input, c.output);
		if (r.status != 0 || !r.errors.empty() || r.output != expected.output || !r.flags_kept) {
			std::fprintf(stderr, "%s: status %d, %zu of %zu bytes%s, flags %s; standard error: %.300s\n",
			             c.name, r.status, r.output.size(), expected.output.size(),
			             r.output == expected.output ? " as expected" : " that differ",
			             r.flags_kept ? "kept" : "changed", r.errors.c_str());
			failed = 1;
		}
	}
	return failed;
}
