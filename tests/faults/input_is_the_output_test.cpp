#include "program_cases.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <sys/stat.h>

namespace {

// A file as fstat sees it through a descriptor.
struct seen_file {
	mode_t type;
	dev_t device; // st_dev
	ino_t inode;
	dev_t represented; // st_rdev, the device that a device file stands for
	off_t size;    // st_size, 0 for a device
};

// Input and output as fstat and lseek see them, and whether the run is
// refused. The input seeks (unless it is a FIFO, a socket or a terminal),
// from `offset`, with its end at `end`.
struct refusal_case {
	const char *what;
	seen_file input;
	seen_file output;
	bool seeks;
	off_t offset;
	off_t end;
	bool refused;
};

constexpr dev_t disk = 2049;
constexpr dev_t devices = 5;
constexpr dev_t pipes = 13;
constexpr dev_t sockets = 8;
constexpr dev_t loop0 = 1792; // major 7, minor 0
constexpr dev_t loop1 = 1793;
constexpr dev_t null = 259; // major 1, minor 3
constexpr dev_t tty = 34816;

const seen_file regular_f{S_IFREG, disk, 12, 0, 300};
const seen_file regular_g{S_IFREG, disk, 13, 0, 300};
const seen_file fifo_p{S_IFIFO, pipes, 40, 0, 0};
const seen_file fifo_q{S_IFIFO, pipes, 41, 0, 0};
const seen_file block_loop0{S_IFBLK, devices, 300, loop0, 0};
// Another node of the same device, as `mknod` makes it.
const seen_file block_loop0_again{S_IFBLK, disk, 77, loop0, 0};
const seen_file block_loop1{S_IFBLK, devices, 301, loop1, 0};
const seen_file char_null{S_IFCHR, devices, 4, null, 0};
const seen_file char_tty{S_IFCHR, devices, 9, tty, 0};
const seen_file socket_s{S_IFSOCK, sockets, 90, 0, 0};

const refusal_case refusal_cases[] = {
	{"one regular file, input left", regular_f, regular_f, true, 0, 300, true},
	{"one regular file, a line read", regular_f, regular_f, true, 10, 300, true},
	{"one regular file, read to its end", regular_f, regular_f, true, 300, 300, false},
	{"two regular files", regular_f, regular_g, true, 0, 300, false},
	{"one FIFO", fifo_p, fifo_p, false, 0, 0, true},
	{"two FIFOs", fifo_p, fifo_q, false, 0, 0, false},
	{"one block device, input left", block_loop0, block_loop0, true, 0, 1 << 20, true},
	{"one block device through two nodes", block_loop0, block_loop0_again, true, 4096, 1 << 20, true},
	{"one block device, read to its end", block_loop0, block_loop0, true, 1 << 20, 1 << 20, false},
	{"two block devices", block_loop0, block_loop1, true, 0, 1 << 20, false},
	{"/dev/null both ways", char_null, char_null, true, 0, 0, false},
	{"a terminal both ways", char_tty, char_tty, false, 0, 0, false},
	{"one socket", socket_s, socket_s, false, 0, 0, false},
	{"a FIFO and a regular file", fifo_p, regular_f, false, 0, 0, false},
};

// The state of the injected system.
const refusal_case *seen;
off_t input_offset;

int injected_fstat(int fd, struct stat *status)
{
	if (fd != 0 && fd != 1) {
		errno = EBADF;
		return -1;
	}
	const seen_file &f = fd == 0 ? seen->input : seen->output;
	*status = {};
	status->st_mode = f.type | 0600;
	status->st_dev = f.device;
	status->st_ino = f.inode;
	status->st_rdev = f.represented;
	status->st_size = f.size;
	return 0;
}

off_t injected_lseek(int fd, off_t offset, int whence)
{
	if (fd != 0 || !seen->seeks) {
		errno = fd == 0 ? ESPIPE : EBADF;
		return -1;
	}
	if (whence == SEEK_SET)
		input_offset = offset;
	else if (whence == SEEK_CUR)
		input_offset += offset;
	else
		input_offset = seen->end + offset;
	return input_offset;
}

void PrintTo(const refusal_case &c, std::ostream *os)
{
	*os << c.what;
}

class input_is_the_output : public testing::TestWithParam<refusal_case> {};

// Refused before anything is read, with the one line; a run that is not
// refused reads its (empty) input as any other. The input's offset is where
// it stood.
TEST_P(input_is_the_output, is_refused_where_the_answers_would_be_read_back)
{
	const refusal_case &c = GetParam();
	seen = &c;
	input_offset = c.offset;
	reset_fake_system("");
	fake_fds[1].sink.reserve(4096);
	fake_fds[2].sink.reserve(4096);
	io_calls io = fake_io;
	io.fstat = injected_fstat;
	io.lseek = injected_lseek;
	const program_case &p = program_cases[0];
	const int status = run_filter(p.name, p.process, {0, 1, 2, &io});
	if (c.refused) {
		EXPECT_EQ(status, 1);
		EXPECT_EQ(fake_fds[2].sink, std::string(p.name) + ": input file is also the output\n");
		EXPECT_EQ(fake_fds[0].calls, 0u) << "read before the refusal";
	} else {
		EXPECT_EQ(status, 0);
		EXPECT_EQ(fake_fds[2].sink, "");
		EXPECT_GT(fake_fds[0].calls, 0u);
	}
	EXPECT_EQ(input_offset, c.offset);
}

INSTANTIATE_TEST_SUITE_P(files, input_is_the_output, testing::ValuesIn(refusal_cases),
                         [](const auto &info) { return "case_" + std::to_string(info.index); });

} // namespace
