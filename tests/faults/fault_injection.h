#pragma once

#include "io_calls.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Allocation faults. Every operator new in the test program counts as one
// allocation; once armed, the allocation with the given number and every
// one after it fail, as memory that has run out stays out.
struct allocation_faults {
	std::size_t made = 0;
	std::size_t fail_from = SIZE_MAX;
	std::size_t failed = 0;
};
extern allocation_faults allocations;

void arm_allocation_faults(std::size_t fail_from);
void disarm_allocation_faults();

// While set, called before every allocation, for a test that watches what a
// run had done by then. It must not allocate.
extern void (*before_allocation)();

// A descriptor of the fake system: reads are served from `source`, writes
// land in `sink`. Each call moves at most `largest` bytes; calls numbered
// from `first_fault` on, every `fault_period`-th of them (only that one
// when the period is 0), fail with `fault` instead, or with `fault` 0 move
// no byte and return 0.
struct fake_descriptor {
	std::string_view source;
	std::string sink;
	std::size_t largest = SIZE_MAX;
	std::size_t first_fault = SIZE_MAX;
	std::size_t fault_period = 0;
	int fault = 0;
	// Whether a look that does not wait finds the descriptor ready even
	// before a planned EAGAIN, as when another reader takes the input
	// between the look and the read.
	bool seems_ready = false;

	std::size_t calls = 0;
	bool waiting = false;        // failed with EAGAIN and not yet polled
	std::size_t busy_retries = 0; // calls made while waiting
	std::size_t wrong_waits = 0;  // polls for the wrong kind of readiness
	std::size_t output_at_wait = SIZE_MAX; // bytes written when last waited for
	bool closed = false;
};

// Descriptors 0, 1 and 2 of the fake system: input, output and errors.
extern fake_descriptor fake_fds[3];
extern const io_calls fake_io;

// Puts every fake descriptor back to a plain one, with `input` to read.
void reset_fake_system(std::string_view input);
