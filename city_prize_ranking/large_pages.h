#pragma once

// An allocator for the few large arrays whose every page a run touches:
// on Linux, an allocation of large_page_minimum bytes or more is placed on
// 2 MiB boundaries and marked for transparent huge pages, so that the
// kernel faults it in 2 MiB at a time rather than 4 KiB. Elsewhere, and
// below that size, it is operator new as it is.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

inline constexpr std::size_t large_page_size = std::size_t{1} << 21;
inline constexpr std::size_t large_page_minimum = large_page_size;

// Where the block that operator new gave lies, kept in the bytes before
// the aligned start.
inline constexpr std::size_t large_page_header = sizeof(void *);

inline void *allocate_large(std::size_t bytes)
{
	if (bytes < large_page_minimum || bytes > SIZE_MAX - large_page_size - large_page_header)
		return ::operator new(bytes);
	void *block = ::operator new(bytes + large_page_size + large_page_header);
	const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(block) + large_page_header;
	const std::uintptr_t aligned = (first + large_page_size - 1) & ~std::uintptr_t{large_page_size - 1};
	auto *start = static_cast<std::byte *>(block) + (aligned - reinterpret_cast<std::uintptr_t>(block));
	std::memcpy(start - large_page_header, &block, sizeof block);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
	// Only a hint: where it is refused, the pages are the ordinary ones.
	madvise(start, bytes, MADV_HUGEPAGE);
#endif
	return start;
}

inline void free_large(void *p, std::size_t bytes) noexcept
{
	if (bytes < large_page_minimum || bytes > SIZE_MAX - large_page_size - large_page_header) {
		::operator delete(p);
		return;
	}
	void *block = nullptr;
	std::memcpy(&block, static_cast<std::byte *>(p) - large_page_header, sizeof block);
	::operator delete(block);
}

template <typename T>
struct large_page_allocator {
	using value_type = T;

	large_page_allocator() = default;
	template <typename U>
	constexpr large_page_allocator(const large_page_allocator<U> &) noexcept
	{
	}

	T *allocate(std::size_t n)
	{
		if (n > SIZE_MAX / sizeof(T))
			throw std::bad_alloc();
		return static_cast<T *>(allocate_large(n * sizeof(T)));
	}

	void deallocate(T *p, std::size_t n) noexcept
	{
		free_large(p, n * sizeof(T));
	}

	friend bool operator==(const large_page_allocator &, const large_page_allocator &) = default;
};
