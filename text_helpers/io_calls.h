#pragma once

#include <cstddef>
#include <initializer_list>
#include <poll.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

// Offsets and sizes of files past 2 GiB: a 32-bit build asks for them with
// _FILE_OFFSET_BITS=64 (cmake/large_files.cmake).
static_assert(sizeof(off_t) >= 8, "off_t must hold the offsets of large files");

// The system calls through which the line reader, the output writer and
// run_filter reach their descriptors. Tests hand in their own to make reads
// and writes fail, come up short or find the descriptor not ready.
struct io_calls {
	ssize_t (*read)(int fd, void *buffer, std::size_t size);
	ssize_t (*write)(int fd, const void *bytes, std::size_t size);
	int (*poll)(pollfd *fds, nfds_t count, int timeout);
	int (*close)(int fd);
	off_t (*lseek)(int fd, off_t offset, int whence);
	int (*fstat)(int fd, struct stat *status);
};

extern const io_calls system_io;

// Waits until fd is ready for `events` (POLLIN or POLLOUT): for a
// descriptor that its owner left non-blocking, whose reads and writes fail
// with EAGAIN instead of waiting. Its flags are shared with every process
// that holds it, so they are left as they are. 0, or the errno of a failed
// poll.
int wait_until_ready(const io_calls &io, int fd, short events);

// True when a read from fd would not wait.
bool input_ready(const io_calls &io, int fd);

// Writes all n bytes, again after EINTR and after waiting when the
// descriptor is not ready. 0, or the errno of the failed write; a write
// that takes no byte fails with ENOSPC.
int write_all(const io_calls &io, int fd, const char *bytes, std::size_t n);

// Writes the parts and a newline with write_all, put together in a buffer of
// its own rather than in memory that may have run out: for the one line of
// a report on standard error. 0, or the errno of the failed write.
int write_line(const io_calls &io, int fd, std::initializer_list<std::string_view> parts);
