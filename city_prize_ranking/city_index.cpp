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
// A record larger than this has a block of its own.
constexpr std::size_t maior_compartilhado = tamanho_bloco / 4;
constexpr std::size_t blocos_possiveis = std::size_t{1} << (32 - bits_no_bloco);

using detalhe_indice::chunk;
using detalhe_indice::chunk_at;
using detalhe_indice::registro_em;

// Each step folds sixteen bytes into the hash with two multiplications that
// do not wait on each other.
std::uint64_t fold_text(std::uint64_t hash, std::string_view text)
{
	std::size_t i = 0;
	do {
		const chunk next = chunk_at(text.data() + i, text.size() - i);
		hash = ((hash ^ next.low) * 0x9e3779b97f4a7c15) ^ ((next.high ^ 0x243f6a8885a308d3) * 0xc2b2ae3d27d4eb4f);
		i += 16;
	} while (i < text.size());
	return hash;
}

// The name and the state are mixed apart, from seeds that hold their
// lengths, and then together.
std::uint32_t fast_hash_padded(std::string_view nome_cidade, std::string_view estado)
{
	const std::uint64_t name_hash = fold_text(nome_cidade.size(), nome_cidade);
	const std::uint64_t state_hash = fold_text(estado.size() ^ 0x452821e638d01377, estado);
	std::uint64_t hash = name_hash ^ std::rotl(state_hash, 29);
	hash ^= hash >> 32;
	hash *= 0xd6e8feb86659fd93;
	hash ^= hash >> 32;
	return static_cast<std::uint32_t>(hash);
}

// The words of a text, the last filled with zeros: the text's padding makes
// each readable whole.
void sip_compress_text(sip_state &state, std::string_view text)
{
	const std::size_t whole = text.size() / 8 * 8;
	for (std::size_t i = 0; i < whole; i += 8)
		sip_compress<1>(state, sip_word(text.data() + i));
	if (const std::size_t tail = text.size() - whole; tail > 0)
		sip_compress<1>(state, chunk_at(text.data() + whole, tail).low);
}

} // namespace

// The message hashed is the two lengths in one word, then the name and the
// state, each in words whose last is filled with zeros: one message for
// each pair whose lengths fit in 32 bits.
std::uint32_t keyed_hash(const sip_key &key, std::string_view nome_cidade, std::string_view estado)
{
	sip_state state = sip_init(key);
	sip_compress<1>(state, nome_cidade.size() ^ std::rotl(std::uint64_t{estado.size()}, 32));
	sip_compress_text(state, nome_cidade);
	sip_compress_text(state, estado);
	const std::size_t length = 8 + (nome_cidade.size() + 7) / 8 * 8 + (estado.size() + 7) / 8 * 8;
	return static_cast<std::uint32_t>(sip_finish<1, 3>(state, 0, length));
}

namespace {

// Puts a position into the first free place from where its hash points,
// counting the places read past the first.
void coloca(indice_cidades &indice, const posicao_indice &posicao)
{
	const std::size_t mascara = indice.posicoes.size() - 1;
	std::size_t onde = posicao.marca & mascara;
	for (; indice.posicoes[onde].referencia != 0; ++indice.sondagens_a_mais)
		onde = (onde + 1) & mascara;
	indice.posicoes[onde] = posicao;
}

// Places every position again into a table of `tamanho`, with the hash that
// `marca` gives each.
template <typename Marca>
void recoloca(indice_cidades &indice, std::size_t tamanho, Marca marca)
{
	std::vector<posicao_indice> antigas(tamanho);
	antigas.swap(indice.posicoes);
	for (const posicao_indice &antiga : antigas)
		if (antiga.referencia != 0)
			coloca(indice, {antiga.referencia, marca(antiga)});
}

void dobra_indice(indice_cidades &indice)
{
	recoloca(indice, indice.posicoes.size() * 2, [](const posicao_indice &posicao) { return posicao.marca; });
}

bool precisa_crescer(const indice_cidades &indice)
{
	return (indice.indexados + 1) * 2 > indice.posicoes.size();
}

void indexa_novo(indice_cidades &indice, std::uint32_t referencia, std::uint32_t marca)
{
	coloca(indice, {referencia, marca});
	++indice.indexados;
}

// A new block of `tamanho` bytes and folga spare ones, every byte zero,
// which takes the next `numeros` block numbers.
std::byte *novo_bloco(indice_cidades &indice, std::size_t tamanho, std::size_t numeros)
{
	if (numeros > blocos_possiveis - indice.blocos.size())
		throw std::bad_alloc();
	indice.blocos.reserve(indice.blocos.size() + numeros);
	indice.blocos.push_back(std::make_unique<std::byte[]>(tamanho + folga));
	std::byte *bloco = indice.blocos.back().get();
	indice.blocos.resize(indice.blocos.size() + numeros - 1);
	return bloco;
}

struct lugar {
	std::byte *inicio;
	std::uint32_t referencia;
};

// Room for one record and its text, `tamanho` bytes in whole units. A
// record too large to share a block gets one of its own, and the shared
// block stays in use. The last record in a block has the block's folga
// behind it; any other, the records that follow it.
lugar reserva(indice_cidades &indice, std::size_t tamanho)
{
	if (tamanho > maior_compartilhado) {
		const auto numero = static_cast<std::uint32_t>(indice.blocos.size());
		std::byte *inicio = novo_bloco(indice, tamanho, (tamanho + tamanho_bloco - 1) / tamanho_bloco);
		return {inicio, numero << bits_no_bloco};
	}
	const std::size_t unidades = tamanho >> bits_da_unidade;
	if (indice.bloco_compartilhado == 0 || unidades > (tamanho_bloco >> bits_da_unidade) - indice.usado) {
		const auto numero = static_cast<std::uint32_t>(indice.blocos.size());
		novo_bloco(indice, tamanho_bloco, 1);
		indice.bloco_compartilhado = numero;
		indice.usado = 0;
	}
	std::byte *inicio = indice.blocos[indice.bloco_compartilhado].get() + (indice.usado << bits_da_unidade);
	const auto referencia = static_cast<std::uint32_t>(indice.bloco_compartilhado << bits_no_bloco | indice.usado);
	indice.usado += unidades;
	return {inicio, referencia};
}

// Copies a name or a state into a new record. One of up to folga bytes is
// copied as folga bytes, in one move of fixed size: the key's text has folga
// readable bytes behind it, and the new record has as many behind its text,
// in the units that later records will take or in the block's folga, whose
// value no one reads.
void copia_texto(char *destino, std::string_view texto)
{
	if (texto.size() <= folga)
		std::memcpy(destino, texto.data(), folga);
	else
		std::memcpy(destino, texto.data(), texto.size());
}

struct novo {
	cidade &registro;
	std::uint32_t referencia;
};

novo novo_registro(indice_cidades &indice, const chave_par &chave, double valor)
{
	constexpr std::size_t unidade = std::size_t{1} << bits_da_unidade;
	const std::size_t nome = chave.nome.size();
	const std::size_t estado = chave.estado.size();
	const bool longo = e_longo(nome, estado);
	const std::size_t antes_do_texto = offsetof(cidade, texto) + (longo ? 2 * sizeof(std::uint64_t) : 0);
	// Neither this sum nor the line that holds the text can pass SIZE_MAX / 2.
	const std::size_t tamanho = (antes_do_texto + nome + estado + unidade - 1) / unidade * unidade;
	const lugar reservado = reserva(indice, std::max(tamanho, sizeof(cidade)));
	cidade &c = *new (reservado.inicio) cidade{valor, longo ? tamanho_longo : static_cast<std::uint16_t>(nome),
	                                           longo ? tamanho_longo : static_cast<std::uint16_t>(estado)};
	char *bytes = reinterpret_cast<char *>(reservado.inicio);
	if (longo) {
		const std::uint64_t longos[2] = {nome, estado};
		std::memcpy(bytes + offsetof(cidade, texto), longos, sizeof longos);
	}
	copia_texto(bytes + antes_do_texto, chave.nome);
	copia_texto(bytes + antes_do_texto + nome, chave.estado);
	return {c, reservado.referencia};
}

} // namespace

indice_cidades novo_indice()
{
	indice_cidades indice;
	indice.posicoes.resize(indice_inicial);
	indice.blocos.resize(1);
	return indice;
}

std::uint32_t fast_hash(std::string_view nome_cidade, std::string_view estado)
{
	return copia_par(indice_cidades{}, nome_cidade, estado).chave.marca;
}

chave_par monta_chave(const indice_cidades &indice, std::string_view nome_cidade, std::string_view estado)
{
	if (indice.secreta) [[unlikely]]
		return {nome_cidade, estado, keyed_hash(indice.chave, nome_cidade, estado), true};
	return {nome_cidade, estado, fast_hash_padded(nome_cidade, estado), false};
}

par_copiado copia_par(const indice_cidades &indice, std::string_view nome_cidade, std::string_view estado)
{
	par_copiado copia;
	copia.texto.reserve(nome_cidade.size() + estado.size() + folga);
	copia.texto.append(nome_cidade).append(estado).append(folga, '\0');
	copia.chave = monta_chave(indice, std::string_view(copia.texto.data(), nome_cidade.size()),
	                          std::string_view(copia.texto.data() + nome_cidade.size(), estado.size()));
	return copia;
}

std::size_t detalhe_indice::equal_chunks_after_the_first(const char *first, const char *second, std::size_t size)
{
	std::size_t i = 16;
	while (i < size && same_chunk(first + i, second + i, size - i))
		i += 16;
	return std::min(i, size);
}

// Kept out of line, away from the search that every record makes.
busca detalhe_indice::procura_com_chave_secreta(indice_cidades &indice, const chave_par &chave)
{
	troca_para_chave_secreta(indice);
	return procura(indice, chave);
}

busca detalhe_indice::procura_com_chave_nova(indice_cidades &indice, const chave_par &chave)
{
	return procura(indice, monta_chave(indice, chave.nome, chave.estado));
}

cidade &guarda_no_livre(indice_cidades &indice, const chave_par &chave, double valor, busca resultado)
{
	const novo criado = novo_registro(indice, chave, valor);
	if (precisa_crescer(indice)) {
		dobra_indice(indice);
		indexa_novo(indice, criado.referencia, resultado.marca);
	} else {
		indice.posicoes[resultado.livre] = {criado.referencia, resultado.marca};
		++indice.indexados;
	}
	return criado.registro;
}

cidade &guarda(indice_cidades &indice, const chave_par &chave, double valor)
{
	const novo criado = novo_registro(indice, chave, valor);
	if (precisa_crescer(indice))
		dobra_indice(indice);
	const busca resultado = procura(indice, chave);
	if (resultado.registro == nullptr) {
		indice.posicoes[resultado.livre] = {criado.referencia, resultado.marca};
		++indice.indexados;
	}
	return criado.registro;
}

void troca_para_chave_secreta(indice_cidades &indice)
{
	if (indice.secreta)
		return;
	const sip_key chave = run_key();
	recoloca(indice, indice.posicoes.size(), [&](const posicao_indice &posicao) {
		const cidade &c = registro_em(indice, posicao.referencia);
		return keyed_hash(chave, nome_de(c), estado_de(c));
	});
	indice.secreta = true;
	indice.chave = chave;
	// No input can aim at this hash: nothing is counted against it.
	indice.limite_numa_busca = UINT64_MAX;
	indice.reserva = UINT64_MAX / 2;
}

const cidade *primeiro_candidato(const indice_cidades &indice, const chave_par &chave)
{
	const std::vector<posicao_indice> &posicoes = indice.posicoes;
	const std::size_t mascara = posicoes.size() - 1;
	for (std::size_t i = chave.marca & mascara; posicoes[i].referencia != 0; i = (i + 1) & mascara)
		if (posicoes[i].marca == chave.marca)
			return &registro_em(indice, posicoes[i].referencia);
	return nullptr;
}
