#include "out_of_memory.h"

#include <gtest/gtest.h>

#include <new>

namespace {

int handler_calls = 0;

void count_call()
{
	++handler_calls;
}

// A size that no buffer can take fails as operator new fails: through the
// new handler, which a program's ends the process in, then with bad_alloc
// where the handler returns or none is installed.
TEST(out_of_memory, goes_through_the_new_handler_as_a_failed_allocation_does)
{
	EXPECT_THROW(out_of_memory(), std::bad_alloc);
	handler_calls = 0;
	const std::new_handler before = std::set_new_handler(count_call);
	EXPECT_THROW(out_of_memory(), std::bad_alloc);
	std::set_new_handler(before);
	EXPECT_EQ(handler_calls, 1);
}

} // namespace
