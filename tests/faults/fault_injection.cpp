#include "fault_injection.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>

allocation_faults allocations;
void (*before_allocation)() = nullptr;

void arm_allocation_faults(std::size_t fail_from)
{
	allocations = {0, fail_from, 0};
}

void disarm_allocation_faults()
{
	allocations.fail_from = SIZE_MAX;
}

namespace {

void *allocate(std::size_t size) noexcept
{
	if (before_allocation != nullptr)
		before_allocation();
	if (allocations.made++ >= allocations.fail_from) {
		++allocations.failed;
		return nullptr;
	}
	return std::malloc(size == 0 ? 1 : size);
}

void *allocate_or_throw(std::size_t size)
{
	if (void *p = allocate(size))
		return p;
	throw std::bad_alloc();
}

} // namespace

void *operator new(std::size_t size)
{
	return allocate_or_throw(size);
}

void *operator new[](std::size_t size)
{
	return allocate_or_throw(size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
	return allocate(size);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
	return allocate(size);
}

void operator delete(void *p) noexcept
{
	std::free(p);
}

void operator delete[](void *p) noexcept
{
	std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
	std::free(p);
}

void operator delete[](void *p, std::size_t) noexcept
{
	std::free(p);
}

void operator delete(void *p, const std::nothrow_t &) noexcept
{
	std::free(p);
}

void operator delete[](void *p, const std::nothrow_t &) noexcept
{
	std::free(p);
}

fake_descriptor fake_fds[3];

namespace {

fake_descriptor *descriptor(int fd)
{
	return fd >= 0 && fd < 3 && !fake_fds[fd].closed ? &fake_fds[fd] : nullptr;
}

bool planned_fault(const fake_descriptor &d, std::size_t call)
{
	if (call < d.first_fault)
		return false;
	if (d.fault_period == 0)
		return call == d.first_fault;
	return (call - d.first_fault) % d.fault_period == 0;
}

// The descriptor that a read or write call goes through to, counted; null,
// with errno set, when the descriptor is not open or the call is to fail.
// `largest` is what the call may move: 0 for a call planned to move nothing.
fake_descriptor *call_on(int fd, std::size_t &largest)
{
	fake_descriptor *d = descriptor(fd);
	if (d == nullptr) {
		errno = EBADF;
		return nullptr;
	}
	if (d->waiting)
		++d->busy_retries;
	largest = d->largest;
	if (planned_fault(*d, d->calls++)) {
		if (d->fault == 0) {
			largest = 0;
			return d;
		}
		d->waiting = d->fault == EAGAIN;
		errno = d->fault;
		return nullptr;
	}
	return d;
}

ssize_t fake_read(int fd, void *buffer, std::size_t size)
{
	std::size_t largest;
	fake_descriptor *d = call_on(fd, largest);
	if (d == nullptr)
		return -1;
	const std::size_t n = std::min({size, largest, d->source.size()});
	d->source.copy(static_cast<char *>(buffer), n);
	d->source.remove_prefix(n);
	return static_cast<ssize_t>(n);
}

// The sink never grows during a write, so that a run whose allocations
// fail can still write: a write beyond the room reserved for it fails.
ssize_t fake_write(int fd, const void *bytes, std::size_t size)
{
	std::size_t largest;
	fake_descriptor *d = call_on(fd, largest);
	if (d == nullptr)
		return -1;
	const std::size_t n = std::min(size, largest);
	if (d->sink.size() + n > d->sink.capacity()) {
		errno = EFBIG;
		return -1;
	}
	d->sink.append(static_cast<const char *>(bytes), n);
	return static_cast<ssize_t>(n);
}

// Ready unless the descriptor's next call is a planned EAGAIN; a wait
// always ends ready.
int fake_poll(pollfd *fds, nfds_t count, int timeout)
{
	int ready = 0;
	for (nfds_t i = 0; i < count; ++i) {
		fake_descriptor *d = descriptor(fds[i].fd);
		fds[i].revents = 0;
		if (d == nullptr) {
			fds[i].revents = POLLNVAL;
			++ready;
			continue;
		}
		const short expected = fds[i].fd == 0 ? POLLIN : POLLOUT;
		if (fds[i].events != expected)
			++d->wrong_waits;
		if (timeout == 0 && !d->seems_ready && d->fault == EAGAIN && planned_fault(*d, d->calls))
			continue;
		if (timeout != 0)
			d->output_at_wait = fake_fds[1].sink.size();
		d->waiting = false;
		fds[i].revents = fds[i].events;
		++ready;
	}
	return ready;
}

int fake_close(int fd)
{
	fake_descriptor *d = descriptor(fd);
	if (d == nullptr) {
		errno = EBADF;
		return -1;
	}
	d->closed = true;
	return 0;
}

// Every fake descriptor is a pipe: its own, which cannot seek.
off_t fake_lseek(int fd, off_t, int)
{
	errno = descriptor(fd) == nullptr ? EBADF : ESPIPE;
	return -1;
}

int fake_fstat(int fd, struct stat *status)
{
	if (descriptor(fd) == nullptr) {
		errno = EBADF;
		return -1;
	}
	*status = {};
	status->st_mode = S_IFIFO | 0600;
	status->st_ino = static_cast<ino_t>(fd + 1);
	return 0;
}

} // namespace

const io_calls fake_io = {fake_read, fake_write, fake_poll, fake_close, fake_lseek, fake_fstat};

void reset_fake_system(std::string_view input)
{
	for (fake_descriptor &d : fake_fds)
		d = fake_descriptor{};
	fake_fds[0].source = input;
}
