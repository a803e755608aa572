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

ssize_t chama_getrandom(void *buffer, std::size_t size, unsigned flags)
{
	return getrandom(buffer, size, flags);
}

// Empty until the key is drawn or fixed; both go through this one object.
std::optional<sip_key> &chave_guardada()
{
	static std::optional<sip_key> chave;
	return chave;
}

std::uint64_t nanossegundos(clockid_t relogio)
{
	// Zeroed first, so a clock that cannot be read gives 0 rather than indeterminate bytes.
	timespec t{};
	clock_gettime(relogio, &t);
	return static_cast<std::uint64_t>(t.tv_sec) * 1000000000u + static_cast<std::uint64_t>(t.tv_nsec);
}

// Fixed keys: what they mix is what must vary.
constexpr sip_key mistura_k0{0x0123456789abcdef, 0xfedcba9876543210};
constexpr sip_key mistura_k1{0x0f1e2d3c4b5a6978, 0x8796a5b4c3d2e1f0};

} // namespace

sip_key sorteia_chave(fonte_aleatoria fonte)
{
	unsigned char bytes[16] = {};
	std::size_t obtidos = 0;
	// GRND_NONBLOCK makes getrandom fail rather than wait. A short read goes on from `obtidos` and
	// an interrupted one is tried again; errno is looked at only when n is negative, as a return
	// of 0 sets none.
	while (obtidos < sizeof bytes) {
		const ssize_t n = fonte(bytes + obtidos, sizeof bytes - obtidos, GRND_NONBLOCK);
		if (n > 0)
			obtidos += static_cast<std::size_t>(n);
		else if (n == 0 || errno != EINTR)
			break;
	}
	if (obtidos == sizeof bytes) {
		const char *texto = reinterpret_cast<const char *>(bytes);
		return {sip_word(texto), sip_word(texto + 8)};
	}
	// Each call of the same process differs as well, by its count.
	static std::uint64_t chamadas = 0;
	const int local = 0;
	const std::uint64_t variaveis[] = {
		nanossegundos(CLOCK_REALTIME), nanossegundos(CLOCK_MONOTONIC), ++chamadas,
		reinterpret_cast<std::uintptr_t>(&local), reinterpret_cast<std::uintptr_t>(&chamadas),
		reinterpret_cast<std::uintptr_t>(&clock_gettime),
	};
	// 64 bytes: 16 from the source, zero where it gave none, then six words of 8. Bytes obtained
	// before a failure still count.
	char mensagem[sizeof bytes + sizeof variaveis];
	std::memcpy(mensagem, bytes, sizeof bytes);
	std::memcpy(mensagem + sizeof bytes, variaveis, sizeof variaveis);
	const std::string_view texto(mensagem, sizeof mensagem);
	// One hash gives 64 bits, so the same text is hashed under two keys, one for each half.
	return {siphash<2, 4>(mistura_k0, texto), siphash<2, 4>(mistura_k1, texto)};
}

sip_key chave_da_execucao()
{
	std::optional<sip_key> &chave = chave_guardada();
	if (!chave)
		chave = sorteia_chave(chama_getrandom);
	return *chave;
}

// Replaces a key already drawn too: hashes taken before no longer match those taken after.
void fixa_chave_da_execucao(sip_key chave)
{
	chave_guardada() = chave;
}
