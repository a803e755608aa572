// The prize records: each line split into the fields a record uses, the
// reading loop that echoes every line, the batches of records whose index
// positions and records are fetched into the cache before they are added,
// and the report at the end.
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
bool separa_campos_vazios(std::uint64_t separa, std::uint64_t dentro, campos_linha &campo)
{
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

// A line shorter than linha_curta, whose ';'s among the 64 bytes from its
// first on `separadores` marks. In a line that neither begins with a
// separator nor holds two side by side, no field is empty: the k-th field
// ends at the k-th separator, or at the line's end, marked as one.
[[gnu::always_inline]] inline bool separa_campos_curta(std::uint64_t separadores, std::size_t tamanho,
                                                       campos_linha &campo)
{
	const std::uint64_t dentro = (std::uint64_t{1} << tamanho) - 1;
	const std::uint64_t separa = (separadores & dentro) | std::uint64_t{1} << tamanho;
	if (((separa & 1) | (separa & separa >> 1)) != 0) [[unlikely]]
		return separa_campos_vazios(separa, dentro, campo);
	std::uint64_t resto = separa;
	for (std::size_t i = 1; i < campos_sem_uso; ++i)
		resto &= resto - 1;
	std::size_t comeco = tira_marca(resto) + 1; // just past the last field not used
	for (campo_linha &c : campo) {
		if (resto == 0)
			return false;
		const std::size_t fim = tira_marca(resto);
		c = {comeco, fim - comeco};
		comeco = fim + 1;
	}
	return true;
}

// A line of linha_curta bytes or more, sixteen bytes at a time.
bool separa_campos_longa(std::string_view linha, campos_linha &campo)
{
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

// Fields 3 to 6 of the line, which the reader's padding follows: false if it
// holds fewer than six.
[[gnu::always_inline]] inline bool separa_campos(std::string_view linha, campos_linha &campo)
{
	if (linha.size() < linha_curta) [[likely]]
		return separa_campos_curta(byte_matches_64(linha.data(), ';'), linha.size(), campo);
	return separa_campos_longa(linha, campo);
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

struct lote {
	std::array<registro_lido, lote_maximo> lidos;
	std::size_t quantos = 0;
};

void acumula_lote(array_list &l, lote &b)
{
	const std::size_t n = b.quantos;
	for (std::size_t i = 0; i < n; ++i)
		antecipa_posicao(l.indice, b.lidos[i].chave);
	for (std::size_t i = 0; i < n; ++i)
		antecipa_registro(l.indice, b.lidos[i].chave);
	for (std::size_t i = 0; i < n; ++i)
		encontra_e_atualiza_ou_adiciona(l, b.lidos[i].chave, b.lidos[i].valor);
	b.quantos = 0;
}

// Winners times prize adds to the city's total. An index of up to
// `lote_a_partir_de` positions stays in the cache with its records, and the
// record is added at once; past it, it goes into the batch. The index never
// shrinks, so records go in batches from the first time it grows past this
// size on, and still reach the list in the order read.
void le_registro(array_list &cidades, lote &b, std::size_t lote_a_partir_de, std::string_view entrada,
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
		b.lidos[b.quantos++] = {chave, valor};
}

// The next whole line of `bytes` from `inicio` on, without its newline, and
// true; false when no newline follows. The line reader's padding makes 64
// bytes from any of them readable.
bool proxima_linha(std::string_view bytes, std::size_t inicio, std::string_view &linha)
{
	for (std::size_t i = inicio; i < bytes.size(); i += wide_scan_width) {
		if (const std::uint64_t novas = byte_matches_64(bytes.data() + i, '\n'); novas != 0) {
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
// found and split from one look at the 64 bytes from its first on; a longer
// one as the reader would. A batch takes only bytes already read: the
// reader never waits for one. Inline, so that the fields stay in
// registers on their way to the record.
[[gnu::always_inline]] inline bool proxima_do_lote(const lote &b, linhas_do_lote &linhas,
                                                   std::string_view &linha, campos_linha &campo,
                                                   bool &tem_campos)
{
	if (b.quantos >= lote_maximo)
		return false;
	const std::string_view bytes = linhas.seguintes;
	const char *inicio = bytes.data() + linhas.tomados;
	if (const std::uint64_t novas = byte_matches_64(inicio, '\n'); novas != 0) {
		const auto tamanho = static_cast<std::size_t>(std::countr_zero(novas));
		if (tamanho >= bytes.size() - linhas.tomados)
			return false;
		linha = std::string_view(inicio, tamanho);
		tem_campos = separa_campos_curta(byte_matches_64(inicio, ';'), tamanho, campo);
	} else {
		if (!proxima_linha(bytes, linhas.tomados, linha))
			return false;
		tem_campos = separa_campos(linha, campo);
	}
	if (linha == "0")
		return false;
	linhas.tomados += linha.size() + 1;
	return true;
}

// Adds the batch and counts the lines it took from the buffer as read. Out
// of line, so that the loop of a small index, which opens no batch, keeps
// its registers.
[[gnu::noinline]] void fecha_lote(line_reader &in, array_list &cidades, lote &b, const linhas_do_lote &linhas)
{
	acumula_lote(cidades, b);
	skip_unread(in, linhas.tomados);
}

// Every line read, the terminating one included, is echoed by the reader
// itself, in runs straight from its buffer. Once a record goes into a batch,
// the whole lines that follow it in the buffer join it, and the batch is
// added before the next line is read.
void le_entrada(line_reader &in, output_writer &out, array_list &cidades, std::size_t lote_a_partir_de)
{
	in.answers = &out;
	in.echo = true;
	lote b;
	std::string_view entrada;
	while (read_line(in, entrada, newline::drop)) {
		if (entrada == "0")
			break;
		campos_linha campo;
		bool tem_campos = separa_campos(entrada, campo);
		for (linhas_do_lote linhas;;) {
			if (tem_campos)
				le_registro(cidades, b, lote_a_partir_de, entrada, campo);
			if (b.quantos == 0)
				break;
			if (linhas.tomados == 0)
				linhas.seguintes = unread_bytes(in);
			if (!proxima_do_lote(b, linhas, entrada, campo, tem_campos)) {
				fecha_lote(in, cidades, b, linhas);
				break;
			}
		}
	}
	echo_lines(in);
	in.echo = false;
}

} // namespace

void city_prize_ranking(line_reader &in, output_writer &out)
{
	city_prize_ranking_em_lotes(in, out, indice_sem_lotes);
}

void city_prize_ranking_em_lotes(line_reader &in, output_writer &out, std::size_t lote_a_partir_de)
{
	array_list cidades = obtem_array_list();
	le_entrada(in, out, cidades, lote_a_partir_de);
	if (in.error != 0 || out.error != 0)
		return;
	ordena_primeiros(cidades, relatorio);
	exibe_array_list(cidades, relatorio, out);
}
