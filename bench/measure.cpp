// measure INPUT OUTPUT COMMAND [ARGUMENT...]: runs COMMAND with standard input
// from INPUT and standard output to OUTPUT, then prints its wall-clock time in
// seconds and its peak resident memory in KiB. Exits with COMMAND's status.
//
// The peak is the child's ru_maxrss, which Linux carries across exec from the
// forked copy of this small program, so it is exact down to about 1 MiB.

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double seconds_since(const timespec &start)
{
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return static_cast<double>(now.tv_sec - start.tv_sec) + static_cast<double>(now.tv_nsec - start.tv_nsec) * 1e-9;
}

int exit_status(int status)
{
	return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

int main(int argc, char **argv)
{
	if (argc < 4) {
		std::fprintf(stderr, "usage: measure INPUT OUTPUT COMMAND [ARGUMENT...]\n");
		return 2;
	}
	const int input = open(argv[1], O_RDONLY);
	const int output = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
	if (input < 0 || output < 0) {
		std::perror("measure");
		return 2;
	}
	timespec start{};
	clock_gettime(CLOCK_MONOTONIC, &start);
	const pid_t child = fork();
	if (child == 0) {
		dup2(input, STDIN_FILENO);
		dup2(output, STDOUT_FILENO);
		close(input);
		close(output);
		execvp(argv[3], argv + 3);
		std::perror("measure");
		_exit(127);
	}
	int status = 0;
	rusage usage{};
	if (child < 0 || wait4(child, &status, 0, &usage) != child) {
		std::perror("measure");
		return 2;
	}
	std::printf("%.6f %ld\n", seconds_since(start), usage.ru_maxrss);
	return exit_status(status);
}
