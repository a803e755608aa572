#include "program_cases.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <initializer_list>
#include <string>

namespace {

fake_descriptor &input_fd()
{
	return fake_fds[0];
}

fake_descriptor &output_fd()
{
	return fake_fds[1];
}

// A run that met only faults to be retried: the clean run's bytes, status
// and silence, and every EAGAIN answered by a wait for the right event.
void expect_as_clean(const run_result &r, const run_result &clean, const std::string &what)
{
	EXPECT_EQ(r.status, clean.status) << what;
	EXPECT_EQ(r.errors, "") << what;
	EXPECT_TRUE(r.output == clean.output) << what << ": output differs";
	for (const fake_descriptor *d : {&input_fd(), &output_fd()}) {
		EXPECT_EQ(d->busy_retries, 0u) << what << ": retried without waiting";
		EXPECT_EQ(d->wrong_waits, 0u) << what << ": waited for the wrong event";
	}
}

class io_outcomes : public testing::TestWithParam<program_case> {};

// Small enough for a sweep of every size, large enough for many lines to
// cross the edges of the reads.
std::string small_input(const program_case &p)
{
	return repeated_input(p, 3000);
}

// Larger than the reader's and the writer's buffers.
std::string large_input(const program_case &p)
{
	return repeated_input(p, 400000);
}

TEST_P(io_outcomes, short_reads_and_writes_of_every_size_change_nothing)
{
	const program_case &p = GetParam();
	const std::string input = small_input(p);
	const run_result clean = run_clean(p, input);
	ASSERT_EQ(clean.status, 0);
	for (std::size_t size = 1; size <= 300; ++size) {
		expect_as_clean(run_faked(p, input, [size] { input_fd().largest = size; }), clean,
		                "reads of " + std::to_string(size));
		expect_as_clean(run_faked(p, input, [size] { output_fd().largest = size; }), clean,
		                "writes of " + std::to_string(size));
	}
	const std::string large = large_input(p);
	const run_result large_clean = run_clean(p, large);
	for (const std::size_t size : {1, 4093, 65537, 131071, 131073}) {
		expect_as_clean(run_faked(p, large,
		                          [size] {
						  input_fd().largest = size;
						  output_fd().largest = size;
					  }),
		                large_clean, "large input, reads and writes of " + std::to_string(size));
	}
}

// Each call fails once before it goes through.
TEST_P(io_outcomes, interrupted_and_not_ready_calls_are_made_again)
{
	const program_case &p = GetParam();
	for (const std::string &input : {small_input(p), large_input(p)}) {
		const run_result clean = run_clean(p, input);
		for (const int fault : {EINTR, EAGAIN}) {
			const run_result r = run_faked(p, input, [fault] {
				for (fake_descriptor *d : {&input_fd(), &output_fd()}) {
					d->largest = 4093;
					d->first_fault = 0;
					d->fault_period = 2;
					d->fault = fault;
				}
			});
			expect_as_clean(r, clean, fault == EINTR ? "EINTR at every call" : "EAGAIN at every call");
		}
	}
}

// Before a program waits for input that has not come, it writes every
// answer it has: city_prize_ranking the echo of the lines read, the others
// their answers to them. The input is there to the last byte when the
// program looks without waiting, or seems to be and then is not.
TEST_P(io_outcomes, every_answer_goes_out_before_a_wait_for_input)
{
	const program_case &p = GetParam();
	const std::string input(p.piece);
	const std::string answers = std::string(p.name) == "city_prize_ranking" ? input : run_clean(p, input).output;
	ASSERT_FALSE(answers.empty());
	for (const bool seems_ready : {false, true}) {
		const run_result r = run_faked(p, input, [&] {
			input_fd().largest = input.size();
			input_fd().first_fault = 1;
			input_fd().fault = EAGAIN;
			input_fd().seems_ready = seems_ready;
		});
		EXPECT_EQ(input_fd().output_at_wait, answers.size()) << "seems ready: " << seems_ready;
		EXPECT_TRUE(r.output.starts_with(answers));
	}
}

// The number of reads and writes of a run in 61-byte pieces, with no fault.
std::size_t calls_made(const program_case &p, const std::string &input, fake_descriptor &which)
{
	run_faked(p, input, [] {
		input_fd().largest = 61;
		output_fd().largest = 61;
	});
	return which.calls;
}

template <typename Check>
void fault_at_each_call(const program_case &p, const std::string &input, int fault, Check check,
                        std::initializer_list<fake_descriptor *> descriptors = {&input_fd(), &output_fd()})
{
	for (fake_descriptor *d : descriptors) {
		const bool reads = d == &input_fd();
		const std::size_t calls = calls_made(p, input, *d);
		ASSERT_GT(calls, 2u);
		for (std::size_t call = 0; call < calls; ++call) {
			const run_result r = run_faked(p, input, [=] {
				input_fd().largest = 61;
				output_fd().largest = 61;
				fake_fds[reads ? 0 : 1].first_fault = call;
				fake_fds[reads ? 0 : 1].fault = fault;
			});
			check(r, reads, std::string(reads ? "read " : "write ") + std::to_string(call));
		}
	}
}

TEST_P(io_outcomes, a_single_interrupted_or_not_ready_call_changes_nothing)
{
	const program_case &p = GetParam();
	const std::string input = small_input(p);
	const run_result clean = run_clean(p, input);
	for (const int fault : {EINTR, EAGAIN})
		fault_at_each_call(p, input, fault, [&](const run_result &r, bool, const std::string &what) {
			expect_as_clean(r, clean, what);
		});
}

// A read or a write that fails for good ends the run with status 1 and one
// line, after every answer computed before it.
TEST_P(io_outcomes, a_failed_read_or_write_ends_the_run_with_the_answers_before_it)
{
	const program_case &p = GetParam();
	const std::string input = small_input(p);
	const run_result clean = run_clean(p, input);
	const std::string name = p.name;
	std::size_t longest_after_read_error = 0;
	fault_at_each_call(p, input, EIO, [&](const run_result &r, bool reads, const std::string &what) {
		EXPECT_EQ(r.status, 1) << what;
		EXPECT_EQ(r.errors, name + (reads ? ": read error: " : ": write error: ") + "Input/output error\n")
			<< what;
		EXPECT_TRUE(clean.output.starts_with(r.output)) << what;
		if (reads) {
			// Every answer to the input read before the failed read.
			EXPECT_GE(r.output.size(), longest_after_read_error) << what;
			longest_after_read_error = r.output.size();
		}
	});
	EXPECT_GT(longest_after_read_error, 0u);
}

// A write that takes no byte and gives no reason, as some devices do, would
// be asked again for ever: it is a full device, as gnulib's full_write has
// it.
TEST_P(io_outcomes, a_write_that_takes_nothing_ends_the_run_as_a_full_device)
{
	const program_case &p = GetParam();
	const std::string input = small_input(p);
	const run_result clean = run_clean(p, input);
	const std::string report = std::string(p.name) + ": write error: No space left on device\n";
	fault_at_each_call(
		p, input, 0,
		[&](const run_result &r, bool, const std::string &what) {
			EXPECT_EQ(r.status, 1) << what;
			EXPECT_EQ(r.errors, report) << what;
			EXPECT_TRUE(clean.output.starts_with(r.output)) << what;
		},
		{&output_fd()});
	// Every write of nothing, the report's own included, ends at once.
	const run_result r = run_faked(p, input, [] {
		for (fake_descriptor *d : {&output_fd(), &fake_fds[2]}) {
			d->first_fault = 0;
			d->fault_period = 1;
		}
	});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.output, "");
	EXPECT_EQ(output_fd().calls, 1u);
	EXPECT_EQ(fake_fds[2].calls, 1u);
}

TEST_P(io_outcomes, a_closed_output_pipe_ends_the_run_quietly)
{
	const program_case &p = GetParam();
	const run_result r = run_faked(p, large_input(p), [] {
		output_fd().first_fault = 3;
		output_fd().fault = EPIPE;
		output_fd().largest = 4093;
	});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.errors, "");
	EXPECT_EQ(output_fd().calls, 4u) << "no write after the pipe closed";
}

INSTANTIATE_TEST_SUITE_P(programs, io_outcomes, testing::ValuesIn(program_cases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
