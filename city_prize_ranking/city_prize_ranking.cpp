#include "city_prize_ranking.h"

#include "byte_scan.h"
#include "line_reader.h"
#include "numbers.h"
#include "output_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr int capacidade_inicial = 4;
constexpr std::size_t indice_inicial = 16;
constexpr std::size_t tamanho_bloco = 64 * 1024;
constexpr int relatorio = 3;

// Every name and state that the list hashes or compares, in a line, in a
// record or in a copy, has at least this many readable bytes behind it, so
// that it is read sixteen bytes at a time whatever its length.
constexpr std::size_t folga = 16;
static_assert(line_padding >= folga);

// A name and a state with the hash of the pair.
struct chave_par {
	std::string_view nome;
	std::string_view estado;
	std::uint32_t marca;
};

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

// A copy of a name and a state with the padding behind each.
struct par_copiado {
	std::string texto;
	chave_par chave;
};

par_copiado copia_par(std::string_view nome_cidade, std::string_view estado)
{
	par_copiado c;
	c.texto.reserve(nome_cidade.size() + estado.size() + folga);
	c.texto.append(nome_cidade).append(estado).append(folga, '\0');
	c.chave = monta_chave(std::string_view(c.texto.data(), nome_cidade.size()),
	                      std::string_view(c.texto.data() + nome_cidade.size(), estado.size()));
	return c;
}

// The indexed record of the pair, or the free position where it belongs.
struct busca {
	cidade *registro;
	std::size_t livre;
};

[[gnu::always_inline]] inline busca procura(const array_list &l, const chave_par &k)
{
	const std::size_t mascara = l.indice.size() - 1;
	for (std::size_t i = k.marca & mascara;; i = (i + 1) & mascara) {
		const posicao_indice &p = l.indice[i];
		if (p.registro == nullptr)
			return {nullptr, i};
		if (mesmo_par(p, k))
			return {p.registro, i};
	}
}

// The record that a search for the pair will compare first, if any.
const cidade *primeiro_candidato(const array_list &l, const chave_par &k)
{
	const std::size_t mascara = l.indice.size() - 1;
	for (std::size_t i = k.marca & mascara; l.indice[i].registro != nullptr; i = (i + 1) & mascara)
		if (l.indice[i].marca == k.marca)
			return l.indice[i].registro;
	return nullptr;
}

void dobra_indice(array_list &l)
{
	std::vector<posicao_indice> novo(l.indice.size() * 2);
	const std::size_t mascara = novo.size() - 1;
	for (const posicao_indice &p : l.indice) {
		if (p.registro == nullptr)
			continue;
		std::size_t i = p.marca & mascara;
		while (novo[i].registro != nullptr)
			i = (i + 1) & mascara;
		novo[i] = p;
	}
	l.indice.swap(novo);
}

// Indexes a new record unless an earlier one holds the same pair: a search
// then finds the first appended, as a scan in append order would.
void indexa(array_list &l, cidade &c, std::uint32_t marca)
{
	if ((l.indexados + 1) * 2 > l.indice.size())
		dobra_indice(l);
	const busca b = procura(l, {c.nome, c.estado, marca});
	if (b.registro != nullptr)
		return;
	l.indice[b.livre] = posicao(c, marca);
	++l.indexados;
}

// Room for one record and its text. A record too large to share a block
// gets one of its own, and the shared block stays in use. Every block ends
// in the padding that the last text in it needs.
char *reserva(array_list &l, std::size_t tamanho)
{
	if (tamanho > tamanho_bloco / 4) {
		l.blocos.push_back(std::make_unique<char[]>(tamanho + folga));
		return l.blocos.back().get();
	}
	if (tamanho > l.restante) {
		l.blocos.push_back(std::make_unique<char[]>(tamanho_bloco + folga));
		l.livre = l.blocos.back().get();
		l.restante = tamanho_bloco;
	}
	char *inicio = l.livre;
	l.livre += tamanho;
	l.restante -= tamanho;
	return inicio;
}

cidade &novo_registro(array_list &l, const chave_par &k, double valor)
{
	constexpr std::size_t alinhamento = alignof(cidade);
	const std::size_t tamanho_texto = k.nome.size() + k.estado.size();
	const std::size_t tamanho =
		(sizeof(cidade) + tamanho_texto + alinhamento - 1) / alinhamento * alinhamento;
	char *inicio = reserva(l, tamanho);
	char *texto = inicio + sizeof(cidade);
	if (!k.nome.empty())
		std::memcpy(texto, k.nome.data(), k.nome.size());
	if (!k.estado.empty())
		std::memcpy(texto + k.nome.size(), k.estado.data(), k.estado.size());
	return *new (inicio) cidade{std::string_view(texto, k.nome.size()),
	                            std::string_view(texto + k.nome.size(), k.estado.size()), valor};
}

// Appends a record without indexing it.
cidade &anexa(array_list &l, const chave_par &k, double valor)
{
	if (esta_cheio(l))
		dobra_capacidade(l);
	cidade &c = novo_registro(l, k, valor);
	l.cidades[static_cast<std::size_t>(l.qtde)] = &c;
	++l.qtde;
	return c;
}

// A pair seen for the first time: kept out of line, away from the search
// that almost every record ends in.
[[gnu::noinline]] void acumula_novo(array_list &l, const chave_par &k, double valor, const busca &b)
{
	cidade &c = anexa(l, k, valor);
	if ((l.indexados + 1) * 2 > l.indice.size()) {
		indexa(l, c, k.marca);
		return;
	}
	// The search has just found the pair absent and its free position.
	l.indice[b.livre] = posicao(c, k.marca);
	++l.indexados;
}

void acumula(array_list &l, const chave_par &k, double valor)
{
	const busca b = procura(l, k);
	if (b.registro != nullptr)
		b.registro->valor += valor;
	else
		acumula_novo(l, k, valor, b);
}

// Records read but not yet added to the list. Each is added some lines
// after it was read, in the order read, so that the index and the record
// it will need are already in the cache by then.
constexpr std::size_t distancia = 16;
constexpr std::size_t indice_sem_fila = std::size_t{1} << 15;

struct pendente {
	std::string texto; // the line from the name to the end of the state
	chave_par par{};
	double valor = 0;
};

struct fila_pendentes {
	std::array<pendente, distancia> itens;
	std::size_t primeiro = 0;
	std::size_t quantos = 0;
};

pendente &item(fila_pendentes &f, std::size_t i)
{
	return f.itens[(f.primeiro + i) % distancia];
}

void acumula_primeiro(array_list &l, fila_pendentes &f)
{
	const pendente &p = item(f, 0);
	acumula(l, p.par, p.valor);
	f.primeiro = (f.primeiro + 1) % distancia;
	--f.quantos;
}

void acumula_pendentes(array_list &l, fila_pendentes &f)
{
	while (f.quantos > 0)
		acumula_primeiro(l, f);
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
	if (const cidade *c = primeiro_candidato(l, anterior); c != nullptr) {
		const char *registro = reinterpret_cast<const char *>(c);
		__builtin_prefetch(registro);
		const std::size_t texto = anterior.nome.size() + anterior.estado.size();
		__builtin_prefetch(registro + sizeof(cidade) + texto - 1);
	}
}

// Fields follow strtok: maximal runs of characters other than ';', so empty
// fields vanish. A record has six; the first two are not used.
constexpr std::size_t campos = 6;
constexpr std::size_t campos_sem_uso = 2;
// Where the used fields are kept: field 3, the number of winners, then the
// city, the state and the prize.
constexpr std::size_t campo_ganhadores = 0;
constexpr std::size_t campo_nome = 1;
constexpr std::size_t campo_estado = 2;
constexpr std::size_t campo_premio = 3;

static_assert(line_padding >= number_padding);

// Where a field lies in its line.
struct campo_linha {
	std::size_t inicio;
	std::size_t tamanho;
};

// Left uninitialised, unlike an array of string_view, which would be zeroed
// for every line.
using campos_linha = std::array<campo_linha, campos - campos_sem_uso>;

// A line shorter than this is split with one mask of its separators, read
// in 64 bytes that the reader's padding makes readable.
constexpr std::size_t linha_curta = 64;
static_assert(line_padding >= linha_curta);

// Bit i set when the byte i of the 64 from p is a ';'.
std::uint64_t separadores_64(const char *p)
{
	std::uint64_t marcas = 0;
	for (unsigned i = 0; i < linha_curta; i += scan_width)
		marcas |= std::uint64_t{byte_matches(p + i, ';')} << i;
	return marcas;
}

// The place of the lowest mark, which is then cleared.
std::size_t tira_marca(std::uint64_t &marcas)
{
	const auto lugar = static_cast<std::size_t>(std::countr_zero(marcas));
	marcas &= marcas - 1;
	return lugar;
}

// With the end of the line marked as a separator, a field begins at each
// byte that is not one and follows one or begins the line, and ends at each
// separator that follows a byte that is not one: the k-th begin and the k-th
// end bound the k-th field, with no branch per separator.
bool separa_campos_curta(std::string_view linha, campos_linha &campo)
{
	const std::size_t tamanho = linha.size();
	const std::uint64_t dentro = (std::uint64_t{1} << tamanho) - 1;
	const std::uint64_t separa = (separadores_64(linha.data()) & dentro) | std::uint64_t{1} << tamanho;
	std::uint64_t inicios = ~separa & ((separa << 1) | 1) & dentro;
	std::uint64_t fins = separa & ~separa << 1;
	for (std::size_t i = 0; i < campos_sem_uso; ++i) {
		inicios &= inicios - 1;
		fins &= fins - 1;
	}
	for (campo_linha &c : campo) {
		if (inicios == 0)
			return false;
		const std::size_t comeco = tira_marca(inicios);
		c = {comeco, tira_marca(fins) - comeco};
	}
	return true;
}

// Fields 3 to 6 of the line, which the reader's padding follows: false if it
// holds fewer than six.
bool separa_campos(std::string_view linha, campos_linha &campo)
{
	if (linha.size() < linha_curta)
		return separa_campos_curta(linha, campo);
	const char *const inicio = linha.data();
	const std::size_t tamanho = linha.size();
	std::size_t comeco = 0; // of the field being read
	std::size_t n = 0;
	for (std::size_t bloco = 0; bloco < tamanho; bloco += scan_width) {
		std::uint32_t separadores = byte_matches(inicio + bloco, ';');
		if (tamanho - bloco < scan_width)
			separadores &= (std::uint32_t{1} << (tamanho - bloco)) - 1;
		for (; separadores != 0; separadores &= separadores - 1) {
			const std::size_t separador = bloco + static_cast<std::size_t>(std::countr_zero(separadores));
			if (separador != comeco) {
				if (n >= campos_sem_uso)
					campo[n - campos_sem_uso] = {comeco, separador - comeco};
				if (++n == campos)
					return true;
			}
			comeco = separador + 1;
		}
	}
	if (comeco < tamanho && n + 1 == campos) {
		campo[n - campos_sem_uso] = {comeco, tamanho - comeco};
		return true;
	}
	return false;
}

std::string_view texto_do_campo(std::string_view linha, const campo_linha &campo)
{
	return std::string_view(linha.data() + campo.inicio, campo.tamanho);
}

// Winners times prize adds to the city's total.
void le_registro(array_list &cidades, fila_pendentes &f, std::string_view entrada)
{
	campos_linha campo;
	if (!separa_campos(entrada, campo))
		return;
	const chave_par chave =
		monta_chave(texto_do_campo(entrada, campo[campo_nome]), texto_do_campo(entrada, campo[campo_estado]));
	// The conversions below give the index position time to arrive.
	__builtin_prefetch(&cidades.indice[chave.marca & (cidades.indice.size() - 1)]);
	const int num_ganhadores = atoi_view(texto_do_campo(entrada, campo[campo_ganhadores]));
	const double valor =
		static_cast<double>(num_ganhadores) * atof_padded(texto_do_campo(entrada, campo[campo_premio]));
	// An index this small stays in the cache with its records, and the
	// queue would only cost a copy. The index never shrinks, so the queue
	// is empty until the index first grows past this size, and the records
	// still reach the list in the order read.
	if (cidades.indice.size() <= indice_sem_fila)
		acumula(cidades, chave, valor);
	else
		enfileira(cidades, f, chave, valor);
}

// Every line read, the terminating one included, is echoed by the reader
// itself, in runs straight from its buffer.
void le_entrada(line_reader &in, output_writer &out, array_list &cidades)
{
	in.answers = &out;
	in.echo = true;
	fila_pendentes f;
	std::string_view entrada;
	while (read_line(in, entrada, newline::drop)) {
		if (entrada == "0")
			break;
		le_registro(cidades, f, entrada);
	}
	echo_lines(in);
	in.echo = false;
	acumula_pendentes(cidades, f);
}

void escreve_total(output_writer &out, double valor)
{
	if (std::isnan(valor)) {
		write_text(out, "nan");
		return;
	}
	if (std::isinf(valor)) {
		write_text(out, valor > 0 ? "inf" : "-inf");
		return;
	}
	const double inteiro = std::trunc(valor);
	constexpr double limite = 9223372036854775808.0; // 2^63
	if (inteiro >= -limite && inteiro < limite) {
		write_integer(out, static_cast<std::int64_t>(inteiro));
		return;
	}
	// Beyond 64 bits every double is a whole number; %.0f gives its exact
	// digits, at most 309 of them and a sign.
	char digitos[320];
	const int n = std::snprintf(digitos, sizeof digitos, "%.0f", inteiro);
	write_text(out, std::string_view(digitos, static_cast<std::size_t>(n)));
}

bool vem_antes(const cidade *c1, const cidade *c2)
{
	return compara(c1, c2) < 0;
}

} // namespace

array_list obtem_array_list()
{
	array_list l;
	l.cap = capacidade_inicial;
	l.cidades.resize(static_cast<std::size_t>(l.cap));
	l.indice.resize(indice_inicial);
	return l;
}

bool esta_cheio(const array_list &l)
{
	return l.qtde >= l.cap;
}

void dobra_capacidade(array_list &l)
{
	// The largest doubling an int holds is 2^30 slots.
	if (l.cap > INT_MAX / 2)
		throw std::bad_alloc();
	l.cidades.resize(static_cast<std::size_t>(l.cap) * 2);
	l.cap *= 2;
}

void add(array_list &l, std::string_view nome_cidade, std::string_view estado, double valor)
{
	const par_copiado c = copia_par(nome_cidade, estado);
	indexa(l, anexa(l, c.chave, valor), c.chave.marca);
}

void encontra_e_atualiza_ou_adiciona(array_list &l, std::string_view nome_cidade,
                                     std::string_view estado, double valor)
{
	acumula(l, copia_par(nome_cidade, estado).chave, valor);
}

int compara(const cidade *c1, const cidade *c2)
{
	const double a = c1->valor;
	const double b = c2->valor;
	if (std::isnan(a) || std::isnan(b))
		return std::isnan(a) - std::isnan(b);
	if (a < b)
		return 1;
	if (a > b)
		return -1;
	return 0;
}

void ordena(array_list &l)
{
	std::stable_sort(l.cidades.begin(), l.cidades.begin() + l.qtde, vem_antes);
}

void ordena_primeiros(array_list &l, int qtde)
{
	const auto fim = l.cidades.begin() + l.qtde;
	const std::size_t n = static_cast<std::size_t>(std::clamp(qtde, 0, l.qtde));
	// The best n so far, best first; a later record displaces an earlier one
	// only when it goes strictly before it, as in a stable sort.
	std::vector<cidade *> melhores;
	melhores.reserve(n + 1);
	for (auto slot = l.cidades.begin(); slot != fim && n > 0; ++slot) {
		auto lugar = std::upper_bound(melhores.begin(), melhores.end(), *slot, vem_antes);
		if (static_cast<std::size_t>(lugar - melhores.begin()) < n) {
			melhores.insert(lugar, *slot);
			if (melhores.size() > n)
				melhores.pop_back();
		}
	}
	std::stable_partition(l.cidades.begin(), fim, [&](const cidade *c) {
		return std::find(melhores.begin(), melhores.end(), c) != melhores.end();
	});
	std::copy(melhores.begin(), melhores.end(), l.cidades.begin());
}

void exibe_cidade(const cidade &c, output_writer &out)
{
	write_text(out, c.nome);
	write_char(out, ' ');
	write_text(out, c.estado);
	write_char(out, ' ');
	escreve_total(out, c.valor);
	write_char(out, '\n');
}

void exibe_array_list(const array_list &l, int qtde, output_writer &out)
{
	for (int i = 0; i < l.qtde && i < qtde; ++i)
		exibe_cidade(*l.cidades[static_cast<std::size_t>(i)], out);
}

void city_prize_ranking(line_reader &in, output_writer &out)
{
	array_list cidades = obtem_array_list();
	le_entrada(in, out, cidades);
	if (in.error != 0 || out.error != 0)
		return;
	ordena_primeiros(cidades, relatorio);
	exibe_array_list(cidades, relatorio, out);
}
