#include "large_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Every byte asked for is usable (the sanitizers see any byte past the
// block), and a large allocation starts on a large-page boundary.
TEST(allocate_large, gives_every_byte_and_large_ones_on_large_page_boundaries)
{
	for (const std::size_t bytes : {std::size_t{1}, std::size_t{4096}, large_page_minimum - 1, large_page_minimum,
	                                large_page_minimum + 16, 3 * large_page_size + 5}) {
		auto *p = static_cast<unsigned char *>(allocate_large(bytes));
		std::memset(p, 0xa5, bytes);
		EXPECT_EQ(p[bytes - 1], 0xa5);
		if (bytes >= large_page_minimum) {
			EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % large_page_size, 0u) << bytes;
		}
		free_large(p, bytes);
	}
}

TEST(large_page_allocator, keeps_a_vectors_elements_as_it_grows_past_the_large_size)
{
	std::vector<std::uint64_t, large_page_allocator<std::uint64_t>> v;
	const std::size_t n = 3 * large_page_minimum / sizeof(std::uint64_t);
	for (std::size_t i = 0; i < n; ++i)
		v.push_back(i * 7);
	for (std::size_t i = 0; i < n; i += 4099)
		ASSERT_EQ(v[i], i * 7);
	EXPECT_EQ(v.back(), (n - 1) * 7);
}

} // namespace
