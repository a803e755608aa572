#include "run_secret.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

// Stand-ins for getrandom(2), which give the bytes 0, 1, 2, ... in turn:
// every byte asked for, three at a time, an interruption before them, none,
// or half of them and then none.
int calls = 0;
unsigned char next_byte = 0;

void reset()
{
	calls = 0;
	next_byte = 0;
}

ssize_t gives_all(void *buffer, std::size_t size, unsigned)
{
	++calls;
	auto *bytes = static_cast<unsigned char *>(buffer);
	for (std::size_t i = 0; i < size; ++i)
		bytes[i] = next_byte++;
	return static_cast<ssize_t>(size);
}

ssize_t gives_three(void *buffer, std::size_t size, unsigned flags)
{
	return gives_all(buffer, size < 3 ? size : 3, flags);
}

ssize_t interrupted_then_gives_all(void *buffer, std::size_t size, unsigned flags)
{
	if (calls++ == 0) {
		errno = EINTR;
		return -1;
	}
	return gives_all(buffer, size, flags);
}

ssize_t fails(void *, std::size_t, unsigned)
{
	++calls;
	errno = ENOSYS;
	return -1;
}

ssize_t stops_halfway(void *buffer, std::size_t size, unsigned flags)
{
	if (calls > 0) {
		++calls;
		errno = EAGAIN;
		return -1;
	}
	return gives_all(buffer, size / 2, flags);
}

bool same_key(const sip_key &left, const sip_key &right)
{
	return left.k0 == right.k0 && left.k1 == right.k1;
}

constexpr sip_key bytes_0_to_15{0x0706050403020100, 0x0f0e0d0c0b0a0908};

TEST(draw_key, takes_the_key_from_the_source)
{
	for (const random_source source : {gives_all, gives_three, interrupted_then_gives_all}) {
		reset();
		EXPECT_TRUE(same_key(draw_key(source), bytes_0_to_15));
	}
	reset();
	draw_key(gives_three);
	EXPECT_EQ(calls, 6);
}

// Without the source's sixteen bytes, a key still comes, different at each
// call, after one call that fails.
TEST(draw_key, falls_back_to_what_varies_when_the_source_fails)
{
	for (const random_source source : {fails, stops_halfway}) {
		reset();
		const sip_key first = draw_key(source);
		EXPECT_EQ(calls, source == fails ? 1 : 2);
		reset();
		const sip_key second = draw_key(source);
		EXPECT_FALSE(same_key(first, second));
		EXPECT_FALSE(same_key(first, bytes_0_to_15));
		EXPECT_FALSE(first.k0 == 0 && first.k1 == 0);
	}
}

TEST(run_key, is_the_same_for_the_whole_run_unless_a_test_fixes_it)
{
	EXPECT_TRUE(same_key(run_key(), run_key()));
	set_run_key(bytes_0_to_15);
	EXPECT_TRUE(same_key(run_key(), bytes_0_to_15));
}

} // namespace
