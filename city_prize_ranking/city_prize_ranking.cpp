// The prize records: each line split into the fields a record uses, the
// reading loop that echoes every line, the queue that fetches a record into
// the cache some lines before it is added to, and the report at the end.
#include "city_prize_ranking.h"

#include "byte_scan.h"
#include "city_index.h"
#include "city_list.h"
#include "decimal_reader.h"
#include "line_reader.h"
#include "numbers.h"
#include "output_writer.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace {

constexpr int relatorio = 3;

// The name and the state that the index hashes lie in the line, which the
// reader's padding follows.
static_assert(line_padding >= folga);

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

// The prize, at most the last field of the line, is read by read_decimal_quick.
static_assert(line_padding >= decimal_padding);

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
constexpr std::size_t linha_curta = wide_scan_width;
static_assert(line_padding >= linha_curta);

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
	const std::uint64_t separa = (byte_matches_64(linha.data(), ';') & dentro) | std::uint64_t{1} << tamanho;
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

// Records read but not yet added to the list. Each is added some lines
// after it was read, in the order read, so that the index and the record
// it will need are already in the cache by then.
constexpr std::size_t distancia = 16;

// A record's text, from the name to the end of the state, is copied as the
// 64 bytes from the name on, which the line's padding makes readable,
// when it leaves folga of them behind it; a longer one goes to a string.
constexpr std::size_t copia_curta = 64;
static_assert(line_padding >= copia_curta);

struct pendente {
	std::array<char, copia_curta> curto;
	std::string longo;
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
	encontra_e_atualiza_ou_adiciona(l, p.par, p.valor);
	f.primeiro = (f.primeiro + 1) % distancia;
	--f.quantos;
}

// Queues a record whose name and state lie in one line, in that order, and
// fetches into the cache, while later lines are read, the record that the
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
	const std::size_t tamanho = inicio_estado + k.estado.size();
	const char *texto = p.curto.data();
	if (tamanho <= copia_curta - folga) [[likely]] {
		std::memcpy(p.curto.data(), k.nome.data(), copia_curta);
	} else {
		p.longo.assign(k.nome.data(), tamanho);
		p.longo.append(folga, '\0');
		texto = p.longo.data();
	}
	p.par = {std::string_view(texto, k.nome.size()), std::string_view(texto + inicio_estado, k.estado.size()),
	         k.marca, k.secreta};
	p.valor = valor;
	if (f.quantos <= distancia / 2)
		return;
	const chave_par &anterior = item(f, f.quantos - 1 - distancia / 2).par;
	if (const cidade *c = primeiro_candidato(l.indice, anterior); c != nullptr) {
		const char *registro = bytes_de(*c);
		__builtin_prefetch(registro);
		const std::size_t texto = anterior.nome.size() + anterior.estado.size();
		__builtin_prefetch(registro + offsetof(cidade, texto) + texto - 1);
	}
}

// Adds every queued record, in the order read.
void acumula_pendentes(array_list &l, fila_pendentes &f)
{
	while (f.quantos > 0)
		acumula_primeiro(l, f);
}

// Winners times prize adds to the city's total. An index of up to
// `fila_a_partir_de` positions stays in the cache with its records, and the
// queue would only cost a copy. The index never shrinks, so the queue is
// empty until the index first grows past this size, and the records still
// reach the list in the order read.
void le_registro(array_list &cidades, fila_pendentes &f, std::size_t fila_a_partir_de, std::string_view entrada)
{
	campos_linha campo;
	if (!separa_campos(entrada, campo))
		return;
	const chave_par chave = monta_chave(cidades.indice, texto_do_campo(entrada, campo[campo_nome]),
	                                    texto_do_campo(entrada, campo[campo_estado]));
	// The conversions below give the index position time to arrive.
	antecipa_posicao(cidades.indice, chave);
	const int num_ganhadores = atoi_view(texto_do_campo(entrada, campo[campo_ganhadores]));
	const double valor =
		static_cast<double>(num_ganhadores) * read_decimal_quick(texto_do_campo(entrada, campo[campo_premio]));
	if (cidades.indice.posicoes.size() <= fila_a_partir_de)
		encontra_e_atualiza_ou_adiciona(cidades, chave, valor);
	else
		enfileira(cidades, f, chave, valor);
}

// Every line read, the terminating one included, is echoed by the reader
// itself, in runs straight from its buffer.
void le_entrada(line_reader &in, output_writer &out, array_list &cidades, std::size_t fila_a_partir_de)
{
	in.answers = &out;
	in.echo = true;
	fila_pendentes f;
	std::string_view entrada;
	while (read_line(in, entrada, newline::drop)) {
		if (entrada == "0")
			break;
		le_registro(cidades, f, fila_a_partir_de, entrada);
	}
	echo_lines(in);
	in.echo = false;
	acumula_pendentes(cidades, f);
}

} // namespace

void city_prize_ranking(line_reader &in, output_writer &out)
{
	city_prize_ranking_com_fila(in, out, indice_sem_fila);
}

void city_prize_ranking_com_fila(line_reader &in, output_writer &out, std::size_t fila_a_partir_de)
{
	array_list cidades = obtem_array_list();
	le_entrada(in, out, cidades, fila_a_partir_de);
	if (in.error != 0 || out.error != 0)
		return;
	ordena_primeiros(cidades, relatorio);
	exibe_array_list(cidades, relatorio, out);
}
