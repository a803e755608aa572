// The index of the city records: the two hashes of a name and a state, the
// search of its positions with the count of what it reads, the change of
// hash, and the storage blocks of the records.
#include "city_index.h"

#include "run_secret.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t indice_inicial = 16;
constexpr std::size_t tamanho_bloco = 64 * 1024;

using detalhe_indice::pedaco;
using detalhe_indice::pedaco_em;
using detalhe_indice::tamanho_guardado;

// Each step folds sixteen bytes into h with two multiplications that do not
// wait on each other.
std::uint64_t mistura_texto(std::uint64_t h, std::string_view texto)
{
	std::size_t i = 0;
	do {
		const pedaco c = pedaco_em(texto.data() + i, texto.size() - i);
		h = ((h ^ c.a) * 0x9e3779b97f4a7c15) ^ ((c.b ^ 0x243f6a8885a308d3) * 0xc2b2ae3d27d4eb4f);
		i += 16;
	} while (i < texto.size());
	return h;
}

// The name and the state are mixed apart, from seeds that hold their
// lengths, and then together.
std::uint32_t marca_rapida_com_folga(std::string_view nome_cidade, std::string_view estado)
{
	const std::uint64_t n = mistura_texto(nome_cidade.size(), nome_cidade);
	const std::uint64_t e = mistura_texto(estado.size() ^ 0x452821e638d01377, estado);
	std::uint64_t h = n ^ std::rotl(e, 29);
	h ^= h >> 32;
	h *= 0xd6e8feb86659fd93;
	h ^= h >> 32;
	return static_cast<std::uint32_t>(h);
}

// The words of a text, the last filled with zeros: the text's padding makes
// each readable whole.
void comprime_texto(estado_sip &s, std::string_view texto)
{
	const std::size_t inteiras = texto.size() / 8 * 8;
	for (std::size_t i = 0; i < inteiras; i += 8)
		comprime_sip<1>(s, palavra_sip(texto.data() + i));
	if (const std::size_t resto = texto.size() - inteiras; resto > 0)
		comprime_sip<1>(s, pedaco_em(texto.data() + inteiras, resto).a);
}

} // namespace

// The message hashed is the two lengths in one word, then the name and the
// state, each in words whose last is filled with zeros: one message for
// each pair whose lengths fit in 32 bits.
std::uint32_t marca_secreta(const chave_sip &chave, std::string_view nome_cidade, std::string_view estado)
{
	estado_sip s = inicia_sip(chave);
	comprime_sip<1>(s, nome_cidade.size() ^ std::rotl(std::uint64_t{estado.size()}, 32));
	comprime_texto(s, nome_cidade);
	comprime_texto(s, estado);
	const std::size_t tamanho = 8 + (nome_cidade.size() + 7) / 8 * 8 + (estado.size() + 7) / 8 * 8;
	return static_cast<std::uint32_t>(finaliza_sip<1, 3>(s, 0, tamanho));
}

namespace {

posicao_indice posicao(cidade &c, std::uint32_t marca)
{
	return {&c, marca, tamanho_guardado(c.nome.size()), tamanho_guardado(c.estado.size())};
}

// Puts a position into the first free place from where its hash points,
// counting the places read past the first.
void coloca(indice_cidades &indice, const posicao_indice &p)
{
	const std::size_t mascara = indice.posicoes.size() - 1;
	std::size_t i = p.marca & mascara;
	for (; indice.posicoes[i].registro != nullptr; ++indice.sondagens_a_mais)
		i = (i + 1) & mascara;
	indice.posicoes[i] = p;
}

// Places every position again into a table of `tamanho`, with the hash that
// `marca` gives each record.
template <typename Marca>
void recoloca(indice_cidades &indice, std::size_t tamanho, Marca marca)
{
	std::vector<posicao_indice> antigas(tamanho);
	antigas.swap(indice.posicoes);
	for (const posicao_indice &p : antigas)
		if (p.registro != nullptr)
			coloca(indice, posicao(*p.registro, marca(p)));
}

void dobra_indice(indice_cidades &indice)
{
	recoloca(indice, indice.posicoes.size() * 2, [](const posicao_indice &p) { return p.marca; });
}

bool precisa_crescer(const indice_cidades &indice)
{
	return (indice.indexados + 1) * 2 > indice.posicoes.size();
}

void indexa_novo(indice_cidades &indice, cidade &c, std::uint32_t marca)
{
	coloca(indice, posicao(c, marca));
	++indice.indexados;
}

// Room for one record and its text. A record too large to share a block
// gets one of its own, and the shared block stays in use. Every block ends
// in the padding that the last text in it needs.
std::byte *reserva(indice_cidades &indice, std::size_t tamanho)
{
	if (tamanho > tamanho_bloco / 4) {
		indice.blocos.push_back(std::make_unique<std::byte[]>(tamanho + folga));
		return indice.blocos.back().get();
	}
	if (tamanho > indice.restante) {
		indice.blocos.push_back(std::make_unique<std::byte[]>(tamanho_bloco + folga));
		indice.livre = indice.blocos.back().get();
		indice.restante = tamanho_bloco;
	}
	std::byte *inicio = indice.livre;
	indice.livre += tamanho;
	indice.restante -= tamanho;
	return inicio;
}

cidade &novo_registro(indice_cidades &indice, const chave_par &k, double valor)
{
	constexpr std::size_t alinhamento = alignof(cidade);
	const std::size_t tamanho_texto = k.nome.size() + k.estado.size();
	const std::size_t tamanho =
		(sizeof(cidade) + tamanho_texto + alinhamento - 1) / alinhamento * alinhamento;
	std::byte *inicio = reserva(indice, tamanho);
	char *texto = reinterpret_cast<char *>(inicio + sizeof(cidade));
	if (!k.nome.empty())
		std::memcpy(texto, k.nome.data(), k.nome.size());
	if (!k.estado.empty())
		std::memcpy(texto + k.nome.size(), k.estado.data(), k.estado.size());
	return *new (inicio) cidade{std::string_view(texto, k.nome.size()),
	                            std::string_view(texto + k.nome.size(), k.estado.size()), valor};
}

} // namespace

indice_cidades novo_indice()
{
	indice_cidades indice;
	indice.posicoes.resize(indice_inicial);
	return indice;
}

std::uint32_t marca_rapida(std::string_view nome_cidade, std::string_view estado)
{
	return copia_par(indice_cidades{}, nome_cidade, estado).chave.marca;
}

chave_par monta_chave(const indice_cidades &indice, std::string_view nome_cidade, std::string_view estado)
{
	if (indice.secreta) [[unlikely]]
		return {nome_cidade, estado, marca_secreta(indice.chave, nome_cidade, estado), true};
	return {nome_cidade, estado, marca_rapida_com_folga(nome_cidade, estado), false};
}

par_copiado copia_par(const indice_cidades &indice, std::string_view nome_cidade, std::string_view estado)
{
	par_copiado c;
	c.texto.reserve(nome_cidade.size() + estado.size() + folga);
	c.texto.append(nome_cidade).append(estado).append(folga, '\0');
	c.chave = monta_chave(indice, std::string_view(c.texto.data(), nome_cidade.size()),
	                      std::string_view(c.texto.data() + nome_cidade.size(), estado.size()));
	return c;
}

bool detalhe_indice::mesmo_resto(const char *a, const char *b, std::size_t n)
{
	for (std::size_t i = 16; i < n; i += 16)
		if (!mesmo_pedaco(a + i, b + i, n - i))
			return false;
	return true;
}

// Kept out of line, away from the search that every record makes.
busca detalhe_indice::procura_com_chave_secreta(indice_cidades &indice, const chave_par &k)
{
	troca_para_chave_secreta(indice);
	return procura(indice, k);
}

busca detalhe_indice::procura_com_chave_nova(indice_cidades &indice, const chave_par &k)
{
	return procura(indice, monta_chave(indice, k.nome, k.estado));
}

cidade &guarda_no_livre(indice_cidades &indice, const chave_par &k, double valor, busca b)
{
	cidade &c = novo_registro(indice, k, valor);
	if (precisa_crescer(indice)) {
		dobra_indice(indice);
		indexa_novo(indice, c, b.marca);
	} else {
		indice.posicoes[b.livre] = posicao(c, b.marca);
		++indice.indexados;
	}
	return c;
}

cidade &guarda(indice_cidades &indice, const chave_par &k, double valor)
{
	cidade &c = novo_registro(indice, k, valor);
	if (precisa_crescer(indice))
		dobra_indice(indice);
	const busca b = procura(indice, k);
	if (b.registro == nullptr) {
		indice.posicoes[b.livre] = posicao(c, b.marca);
		++indice.indexados;
	}
	return c;
}

void troca_para_chave_secreta(indice_cidades &indice)
{
	if (indice.secreta)
		return;
	const chave_sip chave = chave_da_execucao();
	recoloca(indice, indice.posicoes.size(), [&chave](const posicao_indice &p) {
		return marca_secreta(chave, p.registro->nome, p.registro->estado);
	});
	indice.secreta = true;
	indice.chave = chave;
	// No input can aim at this hash: nothing is counted against it.
	indice.limite_numa_busca = UINT64_MAX;
	indice.reserva = UINT64_MAX / 2;
}

const cidade *primeiro_candidato(const indice_cidades &indice, const chave_par &k)
{
	const std::vector<posicao_indice> &posicoes = indice.posicoes;
	const std::size_t mascara = posicoes.size() - 1;
	for (std::size_t i = k.marca & mascara; posicoes[i].registro != nullptr; i = (i + 1) & mascara)
		if (posicoes[i].marca == k.marca)
			return posicoes[i].registro;
	return nullptr;
}
