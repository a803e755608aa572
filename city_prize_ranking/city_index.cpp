// The index of the city list: the hash of a name and a state, the search of
// its positions, the storage blocks of the records and the read-ahead queue.
#include "city_index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t indice_inicial = 16;
constexpr std::size_t tamanho_bloco = 64 * 1024;

std::uint64_t palavra_em(const char *p)
{
	std::uint64_t palavra;
	std::memcpy(&palavra, p, sizeof palavra);
	return palavra;
}

// Sixteen bytes of a text from p on, those past its end zeroed.
struct pedaco {
	std::uint64_t a;
	std::uint64_t b;
};

// 0xff for each of the first `resto` bytes of a pedaco: the mask begins
// 16 - resto bytes into this table.
constexpr auto uns_e_zeros = [] {
	std::array<unsigned char, 32> bytes{};
	for (std::size_t i = 0; i < 16; ++i)
		bytes[i] = 0xff;
	return bytes;
}();

pedaco pedaco_em(const char *p, std::size_t resto)
{
	const char *mascara =
		reinterpret_cast<const char *>(uns_e_zeros.data()) + 16 - std::min(resto, std::size_t{16});
	return {palavra_em(p) & palavra_em(mascara), palavra_em(p + 8) & palavra_em(mascara + 8)};
}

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

bool mesmo_pedaco(const char *a, const char *b, std::size_t resto)
{
	const pedaco x = pedaco_em(a, resto);
	const pedaco y = pedaco_em(b, resto);
	return ((x.a ^ y.a) | (x.b ^ y.b)) == 0;
}

[[gnu::noinline]] bool mesmo_resto(const char *a, const char *b, std::size_t n)
{
	for (std::size_t i = 16; i < n; i += 16)
		if (!mesmo_pedaco(a + i, b + i, n - i))
			return false;
	return true;
}

// Names and states are seldom longer than sixteen bytes: the first piece is
// compared here, and the rest, if any, apart.
bool mesmos_bytes(const char *a, const char *b, std::size_t n)
{
	return mesmo_pedaco(a, b, n) && (n <= 16 || mesmo_resto(a, b, n));
}

std::uint16_t tamanho_guardado(std::size_t tamanho)
{
	return static_cast<std::uint16_t>(std::min<std::size_t>(tamanho, UINT16_MAX));
}

posicao_indice posicao(cidade &c, std::uint32_t marca)
{
	return {&c, marca, tamanho_guardado(c.nome.size()), tamanho_guardado(c.estado.size())};
}

// A record's name and state are stored right behind it, in that order.
const char *texto_de(const cidade &c)
{
	return reinterpret_cast<const char *>(&c + 1);
}

bool mesmo_par(const posicao_indice &p, const chave_par &k)
{
	if (p.marca != k.marca || p.tamanho_nome != tamanho_guardado(k.nome.size()) ||
	    p.tamanho_estado != tamanho_guardado(k.estado.size()))
		return false;
	const cidade &c = *p.registro;
	if ((p.tamanho_nome == UINT16_MAX || p.tamanho_estado == UINT16_MAX) &&
	    (c.nome.size() != k.nome.size() || c.estado.size() != k.estado.size()))
		return false;
	const char *texto = texto_de(c);
	return mesmos_bytes(texto, k.nome.data(), k.nome.size()) &&
	       mesmos_bytes(texto + k.nome.size(), k.estado.data(), k.estado.size());
}

// The indexed record of the pair, or the free position where it belongs.
struct busca {
	cidade *registro;
	std::size_t livre;
};

[[gnu::always_inline]] inline busca procura(const indice_cidades &indice, const chave_par &k)
{
	const std::size_t mascara = indice.posicoes.size() - 1;
	for (std::size_t i = k.marca & mascara;; i = (i + 1) & mascara) {
		const posicao_indice &p = indice.posicoes[i];
		if (p.registro == nullptr)
			return {nullptr, i};
		if (mesmo_par(p, k))
			return {p.registro, i};
	}
}

// The record that a search for the pair will compare first, if any.
const cidade *primeiro_candidato(const indice_cidades &indice, const chave_par &k)
{
	const std::vector<posicao_indice> &posicoes = indice.posicoes;
	const std::size_t mascara = posicoes.size() - 1;
	for (std::size_t i = k.marca & mascara; posicoes[i].registro != nullptr; i = (i + 1) & mascara)
		if (posicoes[i].marca == k.marca)
			return posicoes[i].registro;
	return nullptr;
}

void dobra_indice(indice_cidades &indice)
{
	std::vector<posicao_indice> novo(indice.posicoes.size() * 2);
	const std::size_t mascara = novo.size() - 1;
	for (const posicao_indice &p : indice.posicoes) {
		if (p.registro == nullptr)
			continue;
		std::size_t i = p.marca & mascara;
		while (novo[i].registro != nullptr)
			i = (i + 1) & mascara;
		novo[i] = p;
	}
	indice.posicoes.swap(novo);
}

bool precisa_crescer(const indice_cidades &indice)
{
	return (indice.indexados + 1) * 2 > indice.posicoes.size();
}

// Room for one record and its text. A record too large to share a block
// gets one of its own, and the shared block stays in use. Every block ends
// in the padding that the last text in it needs.
char *reserva(indice_cidades &indice, std::size_t tamanho)
{
	if (tamanho > tamanho_bloco / 4) {
		indice.blocos.push_back(std::make_unique<char[]>(tamanho + folga));
		return indice.blocos.back().get();
	}
	if (tamanho > indice.restante) {
		indice.blocos.push_back(std::make_unique<char[]>(tamanho_bloco + folga));
		indice.livre = indice.blocos.back().get();
		indice.restante = tamanho_bloco;
	}
	char *inicio = indice.livre;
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
	char *inicio = reserva(indice, tamanho);
	char *texto = inicio + sizeof(cidade);
	if (!k.nome.empty())
		std::memcpy(texto, k.nome.data(), k.nome.size());
	if (!k.estado.empty())
		std::memcpy(texto + k.nome.size(), k.estado.data(), k.estado.size());
	return *new (inicio) cidade{std::string_view(texto, k.nome.size()),
	                            std::string_view(texto + k.nome.size(), k.estado.size()), valor};
}

// A pair seen for the first time: kept out of line, away from the search
// that almost every record ends in.
[[gnu::noinline]] void acumula_novo(array_list &l, const chave_par &k, double valor, const busca &b)
{
	cidade &c = anexa(l, k, valor);
	indice_cidades &indice = *l.indice;
	if (precisa_crescer(indice)) {
		indexa(l, c, k.marca);
		return;
	}
	// The search has just found the pair absent and its free position.
	indice.posicoes[b.livre] = posicao(c, k.marca);
	++indice.indexados;
}

pendente &item(fila_pendentes &f, std::size_t i)
{
	return f.itens[(f.primeiro + i) % distancia];
}

void acumula_primeiro(array_list &l, fila_pendentes &f)
{
	const pendente &p = item(f, 0);
	acumula(l, *l.indice, p.par, p.valor);
	f.primeiro = (f.primeiro + 1) % distancia;
	--f.quantos;
}

} // namespace

void libera_indice::operator()(indice_cidades *indice) const
{
	delete indice;
}

std::unique_ptr<indice_cidades, libera_indice> novo_indice()
{
	std::unique_ptr<indice_cidades, libera_indice> indice(new indice_cidades);
	indice->posicoes.resize(indice_inicial);
	return indice;
}

// The name and the state are mixed apart, from seeds that hold their
// lengths, and then together.
chave_par monta_chave(std::string_view nome_cidade, std::string_view estado)
{
	const std::uint64_t n = mistura_texto(nome_cidade.size(), nome_cidade);
	const std::uint64_t e = mistura_texto(estado.size() ^ 0x452821e638d01377, estado);
	std::uint64_t h = n ^ std::rotl(e, 29);
	h ^= h >> 32;
	h *= 0xd6e8feb86659fd93;
	h ^= h >> 32;
	return {nome_cidade, estado, static_cast<std::uint32_t>(h)};
}

par_copiado copia_par(std::string_view nome_cidade, std::string_view estado)
{
	par_copiado c;
	c.texto.reserve(nome_cidade.size() + estado.size() + folga);
	c.texto.append(nome_cidade).append(estado).append(folga, '\0');
	c.chave = monta_chave(std::string_view(c.texto.data(), nome_cidade.size()),
	                      std::string_view(c.texto.data() + nome_cidade.size(), estado.size()));
	return c;
}

cidade &anexa(array_list &l, const chave_par &k, double valor)
{
	if (esta_cheio(l))
		dobra_capacidade(l);
	cidade &c = novo_registro(*l.indice, k, valor);
	l.cidades[static_cast<std::size_t>(l.qtde)] = &c;
	++l.qtde;
	return c;
}

void indexa(array_list &l, cidade &c, std::uint32_t marca)
{
	indice_cidades &indice = *l.indice;
	if (precisa_crescer(indice))
		dobra_indice(indice);
	const busca b = procura(indice, {c.nome, c.estado, marca});
	if (b.registro != nullptr)
		return;
	indice.posicoes[b.livre] = posicao(c, marca);
	++indice.indexados;
}

void acumula(array_list &l, indice_cidades &indice, const chave_par &k, double valor)
{
	const busca b = procura(indice, k);
	if (b.registro != nullptr)
		b.registro->valor += valor;
	else
		acumula_novo(l, k, valor, b);
}

// Fetches into the cache, while later lines are read, the record that the
// search for an earlier pair will compare first; the caller has fetched the
// index position of this one. The prefetches are written here, in a
// function that writes memory, because a compiler may drop the call of a
// function that only reads and prefetches. The state follows the name in
// the line, perhaps after several ';': the copy takes both in one piece.
void enfileira(array_list &l, fila_pendentes &f, const chave_par &k, double valor)
{
	if (f.quantos == distancia)
		acumula_primeiro(l, f);
	pendente &p = item(f, f.quantos++);
	const std::size_t inicio_estado = static_cast<std::size_t>(k.estado.data() - k.nome.data());
	p.texto.assign(k.nome.data(), inicio_estado + k.estado.size());
	p.texto.append(folga, '\0');
	p.par = {std::string_view(p.texto.data(), k.nome.size()),
	         std::string_view(p.texto.data() + inicio_estado, k.estado.size()), k.marca};
	p.valor = valor;
	if (f.quantos <= distancia / 2)
		return;
	const chave_par &anterior = item(f, f.quantos - 1 - distancia / 2).par;
	if (const cidade *c = primeiro_candidato(*l.indice, anterior); c != nullptr) {
		const char *registro = reinterpret_cast<const char *>(c);
		__builtin_prefetch(registro);
		const std::size_t texto = anterior.nome.size() + anterior.estado.size();
		__builtin_prefetch(registro + sizeof(cidade) + texto - 1);
	}
}

void acumula_pendentes(array_list &l, fila_pendentes &f)
{
	while (f.quantos > 0)
		acumula_primeiro(l, f);
}
