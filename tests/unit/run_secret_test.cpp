#include "run_secret.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

// Stand-ins for getrandom(2), which give the bytes 0, 1, 2, ... in turn:
// every byte asked for, three at a time, an interruption before them, none,
// or half of them and then none.
int chamadas = 0;
unsigned char proximo = 0;

void reinicia()
{
	chamadas = 0;
	proximo = 0;
}

ssize_t da_tudo(void *buffer, std::size_t size, unsigned)
{
	++chamadas;
	auto *bytes = static_cast<unsigned char *>(buffer);
	for (std::size_t i = 0; i < size; ++i)
		bytes[i] = proximo++;
	return static_cast<ssize_t>(size);
}

ssize_t da_tres(void *buffer, std::size_t size, unsigned flags)
{
	return da_tudo(buffer, size < 3 ? size : 3, flags);
}

ssize_t interrompe_e_da_tudo(void *buffer, std::size_t size, unsigned flags)
{
	if (chamadas++ == 0) {
		errno = EINTR;
		return -1;
	}
	return da_tudo(buffer, size, flags);
}

ssize_t falha(void *, std::size_t, unsigned)
{
	++chamadas;
	errno = ENOSYS;
	return -1;
}

ssize_t para_no_meio(void *buffer, std::size_t size, unsigned flags)
{
	if (chamadas > 0) {
		++chamadas;
		errno = EAGAIN;
		return -1;
	}
	return da_tudo(buffer, size / 2, flags);
}

bool iguais(const sip_key &a, const sip_key &b)
{
	return a.k0 == b.k0 && a.k1 == b.k1;
}

constexpr sip_key bytes_0_a_15{0x0706050403020100, 0x0f0e0d0c0b0a0908};

TEST(sorteia_chave, takes_the_key_from_the_source)
{
	for (const fonte_aleatoria fonte : {da_tudo, da_tres, interrompe_e_da_tudo}) {
		reinicia();
		EXPECT_TRUE(iguais(sorteia_chave(fonte), bytes_0_a_15));
	}
	reinicia();
	sorteia_chave(da_tres);
	EXPECT_EQ(chamadas, 6);
}

// Without the source's sixteen bytes, a key still comes, different at each
// call, after one call that fails.
TEST(sorteia_chave, falls_back_to_what_varies_when_the_source_fails)
{
	for (const fonte_aleatoria fonte : {falha, para_no_meio}) {
		reinicia();
		const sip_key a = sorteia_chave(fonte);
		EXPECT_EQ(chamadas, fonte == falha ? 1 : 2);
		reinicia();
		const sip_key b = sorteia_chave(fonte);
		EXPECT_FALSE(iguais(a, b));
		EXPECT_FALSE(iguais(a, bytes_0_a_15));
		EXPECT_FALSE(a.k0 == 0 && a.k1 == 0);
	}
}

TEST(chave_da_execucao, is_the_same_for_the_whole_run_unless_a_test_fixes_it)
{
	EXPECT_TRUE(iguais(chave_da_execucao(), chave_da_execucao()));
	fixa_chave_da_execucao(bytes_0_a_15);
	EXPECT_TRUE(iguais(chave_da_execucao(), bytes_0_a_15));
}

} // namespace
