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

std::optional<chave_sip> &chave_guardada()
{
	static std::optional<chave_sip> chave;
	return chave;
}

std::uint64_t nanossegundos(clockid_t relogio)
{
	timespec t{};
	clock_gettime(relogio, &t);
	return static_cast<std::uint64_t>(t.tv_sec) * 1000000000u + static_cast<std::uint64_t>(t.tv_nsec);
}

// A fixed key: what it mixes is what must vary.
constexpr chave_sip mistura{0x0123456789abcdef, 0xfedcba9876543210};

} // namespace

chave_sip sorteia_chave(fonte_aleatoria fonte)
{
	unsigned char bytes[16] = {};
	std::size_t obtidos = 0;
	while (obtidos < sizeof bytes) {
		const ssize_t n = fonte(bytes + obtidos, sizeof bytes - obtidos, GRND_NONBLOCK);
		if (n > 0)
			obtidos += static_cast<std::size_t>(n);
		else if (n == 0 || errno != EINTR)
			break;
	}
	chave_sip chave;
	if (obtidos == sizeof bytes) {
		std::memcpy(&chave.k0, bytes, 8);
		std::memcpy(&chave.k1, bytes + 8, 8);
		return chave;
	}
	// Each call of the same process differs as well, by its count.
	static std::uint64_t chamadas = 0;
	const int local = 0;
	const std::uint64_t variaveis[] = {
		nanossegundos(CLOCK_REALTIME), nanossegundos(CLOCK_MONOTONIC), ++chamadas,
		reinterpret_cast<std::uintptr_t>(&local), reinterpret_cast<std::uintptr_t>(&chamadas),
		reinterpret_cast<std::uintptr_t>(&clock_gettime),
	};
	estado_sip s = inicia_sip(mistura);
	absorve_sip<2>(s, std::string_view(reinterpret_cast<const char *>(bytes), obtidos));
	absorve_sip<2>(s, std::string_view(reinterpret_cast<const char *>(variaveis), sizeof variaveis));
	chave.k0 = finaliza_sip<2, 4>(s);
	absorve_sip<2>(s, "1");
	chave.k1 = finaliza_sip<2, 4>(s);
	return chave;
}

chave_sip chave_da_execucao()
{
	std::optional<chave_sip> &chave = chave_guardada();
	if (!chave)
		chave = sorteia_chave(chama_getrandom);
	return *chave;
}

void fixa_chave_da_execucao(chave_sip chave)
{
	chave_guardada() = chave;
}
