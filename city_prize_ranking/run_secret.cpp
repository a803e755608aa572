// The run's secret, from getrandom(2) or, failing it, the clocks and the
// process's addresses.
#include "run_secret.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>
#include <sys/random.h>

namespace {

ssize_t call_getrandom(void *buffer, std::size_t size, unsigned flags)
{
	return getrandom(buffer, size, flags);
}

// The one slot that run_key and set_run_key share, empty until either fills it through the
// reference.
std::optional<sip_key> &drawn_key()
{
	static std::optional<sip_key> key;
	return key;
}

// 2 s and 5 ns give 2000000005; a clock that cannot be read leaves the zeros and gives 0.
std::uint64_t nanoseconds(clockid_t clock)
{
	timespec now{};
	clock_gettime(clock, &now);
	return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

// Fixed keys: what they mix is what must vary.
constexpr sip_key mix_k0{0x0123456789abcdef, 0xfedcba9876543210};
constexpr sip_key mix_k1{0x0f1e2d3c4b5a6978, 0x8796a5b4c3d2e1f0};

} // namespace

sip_key draw_key(random_source source)
{
	unsigned char bytes[16] = {};
	std::size_t got = 0;
	// A short read moves `got` on and asks for the rest; an interrupted call is repeated, while 0
	// or another error, such as EAGAIN under GRND_NONBLOCK, ends the loop.
	while (got < sizeof bytes) {
		const ssize_t given = source(bytes + got, sizeof bytes - got, GRND_NONBLOCK);
		if (given > 0)
			got += static_cast<std::size_t>(given);
		else if (given == 0 || errno != EINTR)
			break;
	}
	if (got == sizeof bytes) {
		const char *text = reinterpret_cast<const char *>(bytes);
		return {sip_word(text), sip_word(text + 8)};
	}
	// Each call of the same process differs as well, by its count.
	static std::uint64_t calls = 0;
	const int local = 0;
	const std::uint64_t varying[] = {
		nanoseconds(CLOCK_REALTIME), nanoseconds(CLOCK_MONOTONIC), ++calls,
		reinterpret_cast<std::uintptr_t>(&local), reinterpret_cast<std::uintptr_t>(&calls),
		reinterpret_cast<std::uintptr_t>(&clock_gettime),
	};
	// 16 bytes and six words of 8 make 64; random bytes that did arrive are mixed in too.
	char message[sizeof bytes + sizeof varying];
	std::memcpy(message, bytes, sizeof bytes);
	std::memcpy(message + sizeof bytes, varying, sizeof varying);
	const std::string_view text(message, sizeof message);
	// Two keys over one message: a single key would make both halves equal.
	return {siphash<2, 4>(mix_k0, text), siphash<2, 4>(mix_k1, text)};
}

sip_key run_key()
{
	std::optional<sip_key> &key = drawn_key();
	// A key that set_run_key stored earlier is kept, and nothing is drawn.
	if (!key)
		key = draw_key(call_getrandom);
	return *key;
}

void set_run_key(sip_key key)
{
	drawn_key() = key;
}
