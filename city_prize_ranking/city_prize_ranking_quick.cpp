// The prize records the quick way: each line split into the fields a record
// uses from the masks of its bytes, and the batches of records whose index
// positions and records are fetched into the cache before they are added.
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
#include <string_view>

namespace {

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

// A line is split with one mask of the separators among its first 64 bytes,
// which the reader's padding makes readable; in a line shorter than this,
// its end is among them.
constexpr std::size_t linha_curta = wide_scan_width;
static_assert(line_padding >= linha_curta);

// The place of the lowest set bit, which is then cleared.
std::size_t take_lowest_bit(std::uint64_t &bits)
{
	const auto place = static_cast<std::size_t>(std::countr_zero(bits));
	bits &= bits - 1;
	return place;
}

// A line whose first six fields the mask does not give, sixteen bytes at a
// time: out of line, away from the common way.
[[gnu::noinline]] bool separa_campos_em_blocos(std::string_view linha, campos_linha &campo)
{
	const char *const inicio = linha.data();
	const std::size_t tamanho = linha.size();
	std::size_t comeco = 0; // of the field being read
	std::size_t achados = 0;
	for (std::size_t bloco = 0; bloco < tamanho; bloco += scan_width) {
		std::uint32_t separadores = byte_matches_quick(inicio + bloco, ';');
		if (tamanho - bloco < scan_width)
			separadores &= (std::uint32_t{1} << (tamanho - bloco)) - 1;
		for (; separadores != 0; separadores &= separadores - 1) {
			const std::size_t separador = bloco + static_cast<std::size_t>(std::countr_zero(separadores));
			if (separador != comeco) {
				if (achados >= campos_sem_uso)
					campo[achados - campos_sem_uso] = {comeco, separador - comeco};
				if (++achados == campos)
					return true;
			}
			comeco = separador + 1;
		}
	}
	if (comeco < tamanho && achados + 1 == campos) {
		campo[achados - campos_sem_uso] = {comeco, tamanho - comeco};
		return true;
	}
	return false;
}

// Fields 3 to 6 of the line, which the reader's padding follows, from the
// ';'s among the 64 bytes from its first on (bit 0 its first byte), its end
// marked as one when it lies among them. While no field is empty, the k-th
// field ends at the k-th mark: the first six marks are taken, and the marks
// past the sixth field's end are never looked at. False when the line holds
// fewer than six fields. A line with an empty field among its first six, or
// whose sixth field ends past those 64 bytes, is split as strtok would.
[[gnu::always_inline]] inline bool separa_campos(std::string_view linha, std::uint64_t separadores,
                                                 campos_linha &campo)
{
	const bool curta = linha.size() < linha_curta;
	const std::uint64_t dentro = curta ? (std::uint64_t{1} << linha.size()) - 1 : ~std::uint64_t{0};
	const std::uint64_t separa = (separadores & dentro) | (curta ? dentro + 1 : 0);
	std::uint64_t resto = separa;
	std::array<std::size_t, campos> fins; // 64 where the marks ran out
	for (std::size_t &fim : fins)
		fim = take_lowest_bit(resto);
	// The marks up to the sixth: one at the first byte, or two side by side,
	// make an empty field.
	const std::uint64_t ate_o_sexto = separa ^ resto;
	if (fins[campos - 1] == wide_scan_width || ((ate_o_sexto & 1) | (ate_o_sexto & ate_o_sexto >> 1)) != 0)
		[[unlikely]] {
		// Split into a copy, so that `campo` never has its address taken
		// and stays in registers on the common way.
		campos_linha separados{};
		const bool seis = (!curta || fins[campos - 1] != wide_scan_width) && separa_campos_em_blocos(linha, separados);
		campo = separados;
		return seis;
	}
	for (std::size_t i = campos_sem_uso; i < campos; ++i)
		campo[i - campos_sem_uso] = {fins[i - 1] + 1, fins[i] - fins[i - 1] - 1};
	return true;
}

std::string_view texto_do_campo(std::string_view linha, const campo_linha &campo)
{
	return std::string_view(linha.data() + campo.inicio, campo.tamanho);
}

// A record read and not yet added to the list: its key, whose name and
// state lie in the line, and its amount.
struct registro_lido {
	chave_par chave;
	double valor;
};

// Once the index no longer stays in the cache, records are added a batch
// at a time: up to lote_maximo of them, from the whole lines already in the
// reader's buffer, where their names and states stay until the batch is
// added. Each step over a batch is a short loop, so that the processor has
// the fetches of many records under way at once: first the index positions
// where their searches begin, then the records those positions point to,
// and only then the searches, in the order read.
constexpr std::size_t lote_maximo = 64;

struct lote_de_registros {
	std::array<registro_lido, lote_maximo> lidos;
	std::size_t quantos = 0;
};

void acumula_lote(array_list &l, lote_de_registros &lote)
{
	const std::size_t quantos = lote.quantos;
	for (std::size_t i = 0; i < quantos; ++i)
		antecipa_posicao(l.indice, lote.lidos[i].chave);
	for (std::size_t i = 0; i < quantos; ++i)
		antecipa_registro(l.indice, lote.lidos[i].chave);
	for (std::size_t i = 0; i < quantos; ++i)
		encontra_e_atualiza_ou_adiciona(l, lote.lidos[i].chave, lote.lidos[i].valor);
	lote.quantos = 0;
}

// Winners times prize adds to the city's total. An index of up to
// `lote_a_partir_de` positions stays in the cache with its records, and the
// record is added at once; past it, it goes into the batch. The index never
// shrinks, so records go in batches from the first time it grows past this
// size on, and still reach the list in the order read.
void le_registro(array_list &cidades, lote_de_registros &lote, std::size_t lote_a_partir_de, std::string_view entrada,
                 const campos_linha &campo)
{
	const chave_par chave = monta_chave(cidades.indice, texto_do_campo(entrada, campo[campo_nome]),
	                                    texto_do_campo(entrada, campo[campo_estado]));
	const int num_ganhadores = atoi_view(texto_do_campo(entrada, campo[campo_ganhadores]));
	const double valor =
		static_cast<double>(num_ganhadores) * read_decimal_quick(texto_do_campo(entrada, campo[campo_premio]));
	if (cidades.indice.posicoes.size() <= lote_a_partir_de)
		encontra_e_atualiza_ou_adiciona(cidades, chave, valor);
	else
		lote.lidos[lote.quantos++] = {chave, valor};
}

// The next whole line of `bytes` from `inicio` on, whose first 64 bytes hold
// no newline, without its newline, and true; false when no newline follows.
// The line reader's padding makes 64 bytes from any of them readable.
bool proxima_linha(std::string_view bytes, std::size_t inicio, std::string_view &linha)
{
	for (std::size_t i = inicio + wide_scan_width; i < bytes.size(); i += wide_scan_width) {
		if (const std::uint64_t novas = byte_matches_64_quick(bytes.data() + i, '\n'); novas != 0) {
			const std::size_t fim = i + static_cast<std::size_t>(std::countr_zero(novas));
			if (fim >= bytes.size())
				return false;
			linha = bytes.substr(inicio, fim - inicio);
			return true;
		}
	}
	return false;
}

static_assert(line_padding >= wide_scan_width);

// Where the lines of an open batch are taken from: the bytes that followed
// its first line in the reader's buffer, and how many of them it has taken.
struct linhas_do_lote {
	std::string_view seguintes;
	std::size_t tomados = 0;
};

// The next whole line of an open batch, split into its fields (`tem_campos`
// false when it holds fewer than six), and true; false once the batch is
// full, when no whole line follows in the buffer, or at the terminating
// line, which the reading loop then reads. A line shorter than 64 bytes is
// found from one look at the 64 bytes from its first on, a longer one 64
// bytes at a time. A batch takes only bytes already read: the
// reader never waits for one. Inline, so that the fields stay in
// registers on their way to the record.
[[gnu::always_inline]] inline bool proxima_do_lote(const lote_de_registros &lote, linhas_do_lote &linhas,
                                                   std::string_view &linha, campos_linha &campo,
                                                   bool &tem_campos)
{
	if (lote.quantos >= lote_maximo)
		return false;
	const std::string_view bytes = linhas.seguintes;
	const char *inicio = bytes.data() + linhas.tomados;
	if (const std::uint64_t novas = byte_matches_64_quick(inicio, '\n'); novas != 0) {
		const auto tamanho = static_cast<std::size_t>(std::countr_zero(novas));
		if (tamanho >= bytes.size() - linhas.tomados)
			return false;
		linha = std::string_view(inicio, tamanho);
	} else if (!proxima_linha(bytes, linhas.tomados, linha)) {
		return false;
	}
	tem_campos = separa_campos(linha, byte_matches_64_quick(inicio, ';'), campo);
	if (linha == "0")
		return false;
	linhas.tomados += linha.size() + 1;
	return true;
}

// Counts the lines the batch took from the buffer as read, and adds the
// batch. Counted first, so that memory that runs out while the batch is
// added still lets the reader echo every line the batch holds. Out of line,
// so that the loop of a small index, which opens no batch, keeps its
// registers.
[[gnu::noinline]] void fecha_lote(line_reader &in, array_list &cidades, lote_de_registros &lote,
                                  const linhas_do_lote &linhas)
{
	skip_unread(in, linhas.tomados);
	acumula_lote(cidades, lote);
}

// Every line read, the terminating one included, is echoed by the reader
// itself, in runs straight from its buffer. Once a record goes into a batch,
// the whole lines that follow it in the buffer join it, and the batch is
// added before the next line is read.
void le_entrada(line_reader &in, output_writer &out, array_list &cidades, std::size_t lote_a_partir_de)
{
	in.answers = &out;
	in.echo = true;
	lote_de_registros lote;
	std::string_view entrada;
	while (read_line(in, entrada, newline::drop)) {
		if (entrada == "0")
			break;
		campos_linha campo;
		bool tem_campos = separa_campos(entrada, byte_matches_64_quick(entrada.data(), ';'), campo);
		for (linhas_do_lote linhas;;) {
			if (tem_campos)
				le_registro(cidades, lote, lote_a_partir_de, entrada, campo);
			if (lote.quantos == 0)
				break;
			if (linhas.tomados == 0)
				linhas.seguintes = unread_bytes(in);
			if (!proxima_do_lote(lote, linhas, entrada, campo, tem_campos)) {
				fecha_lote(in, cidades, lote, linhas);
				break;
			}
		}
	}
	echo_lines(in);
	in.echo = false;
}

} // namespace

void city_prize_ranking_quick(line_reader &in, output_writer &out)
{
	city_prize_ranking_em_lotes(in, out, indice_sem_lotes);
}

void city_prize_ranking_em_lotes(line_reader &in, output_writer &out, std::size_t lote_a_partir_de)
{
	array_list cidades = obtem_array_list();
	le_entrada(in, out, cidades, lote_a_partir_de);
	if (in.error != 0 || out.error != 0)
		return;
	exibe_os_tres_primeiros(cidades, out);
}
