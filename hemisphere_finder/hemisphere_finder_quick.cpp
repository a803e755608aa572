#include "hemisphere_finder.h"

#include "byte_scan.h"
#include "line_reader.h"
#include "output_writer.h"
#include "structure_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The quick way answers the whole lines among the 64 bytes from a line's
// first byte with one pass of bit logic over their masks, bit 0 that first
// byte, for all those lines at once. Each of its steps finds, from each
// mark, the first mark of another kind after it: adding the mark to a run
// of set bits carries it up to the first clear bit above.
namespace {

static_assert(structure_width <= line_padding && wide_scan_width <= line_padding,
              "the masks of a line look at most this far behind it");

std::uint64_t bit(std::size_t i)
{
	return std::uint64_t{1} << i;
}

// The masks of 64 bytes that the lines are read from.
struct mascaras {
	std::uint64_t quebra, cr, espaco, ponto_e_virgula, ponto, menos, digito, nao_nulo, dois_a_nove;
};

mascaras com_os_digitos(const structure_masks &m, const char *p)
{
	const std::uint64_t nao_nulo = m.digit & ~byte_matches_64(p, '0');
	return {m.newline, m.carriage_return, m.space, m.semicolon, m.point, m.minus,
	        m.digit,   nao_nulo,          nao_nulo & ~byte_matches_64(p, '1')};
}

// For each line of a window, at the bit of its newline, and the latitude's
// class at the bit before: the lines read the plain way, those that a byte
// no number holds refuses among them, and the texts below and above zero.
struct classes {
	std::uint64_t simples, recusadas, abaixo, acima;
};

// The lines whose newlines are j.quebra, the first at bit 0. A text is
// split at its first two spaces; a field ends at any space, ';' or line
// end, as a number ends there, and holds the bytes within its width. Where
// every field is digits and at most one point after an optional '-', the
// fields of one sign settle the sign of their sum, and whether it is zero;
// degrees of -2 or below, with minutes of no sign (99 / 60 at most) and
// seconds of no sign below 1,000 (under 0.28 once divided by 3600), still
// leave it below zero. A line split otherwise (no ';' or two, a space
// opening the seconds) or whose signs do not settle a text is read the
// plain way. The bytes after the last newline belong to no line: every
// carry runs upward and stops at a line's end, and a shift down reads the
// next byte of a field, so they change no line's bits.
classes classifica(const mascaras &j)
{
	const std::uint64_t quebra = j.quebra;
	const std::uint64_t inicios = 1 | quebra << 1;
	const std::uint64_t fins = j.ponto_e_virgula | quebra | (j.cr & quebra >> 1);
	const std::uint64_t recusados = ~(j.digito | j.ponto | j.menos | j.espaco | fins);

	const std::uint64_t nem_pv = ~(j.ponto_e_virgula | quebra);
	const std::uint64_t ate_pv = nem_pv + inicios;
	const std::uint64_t pv = ate_pv & j.ponto_e_virgula;
	const std::uint64_t textos = inicios | pv << 1;
	const std::uint64_t nem_fim = ~(fins | j.espaco);
	const std::uint64_t espaco1 = (nem_fim + textos) & j.espaco;
	const std::uint64_t espaco2 = (nem_fim + (espaco1 << 1)) & j.espaco;
	const std::uint64_t graus = textos & nem_fim;
	const std::uint64_t segundos = espaco2 << 1 & nem_fim;
	const std::uint64_t primeiros = graus | (espaco1 << 1 & nem_fim) | segundos;

	// The widths: 2 for the minutes, 3 and 4 for the degrees, 5 for the
	// seconds. A field shorter than its width reaches no further into the
	// next one than that one's own width.
	static_assert(largura_minutos == 2 && largura_graus_latitude == 3 && largura_graus_longitude == 4 &&
	              largura_segundos == 5);
	const std::uint64_t larguras = primeiros | primeiros << 1 | (graus | segundos) << 2 |
	                               ((pv << 1 & nem_fim) | segundos) << 3 | segundos << 4;
	const std::uint64_t campos = nem_fim & ~(nem_fim + primeiros) & larguras;
	const std::uint64_t pontos = j.ponto & campos;
	const std::uint64_t sinais = j.menos & primeiros;
	// A point's bit added to its field clears the rest of it, so that a
	// second point's bit comes out set.
	const std::uint64_t estranhos = ((nem_pv + (pv << 1)) & j.ponto_e_virgula) |
	                                (espaco2 << 1 & j.espaco) | (campos & ~(j.digito | pontos | sinais)) |
	                                ((campos + pontos) & pontos);

	const std::uint64_t fins_dos_textos = pv | quebra;
	const auto no_fim_do_texto = [&](std::uint64_t bits) {
		return (~fins_dos_textos + bits) & fins_dos_textos;
	};
	const std::uint64_t nao_nulos = j.nao_nulo & campos;
	const std::uint64_t negativos = campos & ~(campos + sinais);
	const std::uint64_t algum_negativo = no_fim_do_texto(nao_nulos & negativos);
	const std::uint64_t algum_positivo = no_fim_do_texto(nao_nulos & ~negativos);
	const std::uint64_t digitos = j.digito & campos;
	const std::uint64_t inteiros = digitos & ~(digitos + ((graus & sinais) << 1 & digitos));
	const std::uint64_t dois_ou_mais = inteiros & (j.dois_a_nove | (j.nao_nulo & inteiros >> 1));
	const std::uint64_t segundos_grandes = segundos & j.digito & j.digito >> 1 & j.digito >> 2 & j.digito >> 3;
	const std::uint64_t graus_decidem =
		no_fim_do_texto(dois_ou_mais) &
		~no_fim_do_texto((nao_nulos & negativos & ~(campos & ~(campos + graus))) | segundos_grandes);
	const std::uint64_t abaixo = algum_negativo & (~algum_positivo | graus_decidem);
	const std::uint64_t acima = algum_positivo & ~algum_negativo;
	const std::uint64_t somados = algum_negativo & algum_positivo & ~graus_decidem;

	const auto na_quebra = [&](std::uint64_t bits) { return (~quebra + bits) & quebra; };
	return {na_quebra(recusados | estranhos | (somados & pv)) | (ate_pv & quebra) | (somados & quebra),
	        na_quebra(recusados), na_quebra(abaixo & pv) >> 1 | (abaixo & quebra),
	        na_quebra(acima & pv) >> 1 | (acima & quebra)};
}

// The answer to the line whose newline is bit p, not read the plain way.
std::string_view resposta_de(const classes &k, unsigned p)
{
	return respostas[(k.abaixo >> (p - 1) & 3) | (k.acima >> (p - 1) & 3) << 2];
}

} // namespace

std::string_view resposta_quick(std::string_view linha, const structure_masks &m)
{
	const std::size_t n = linha.size();
	if (n >= structure_width)
		return {};
	mascaras j = com_os_digitos(m, linha.data());
	j.quebra = bit(n);
	const classes k = classifica(j);
	if (k.recusadas != 0)
		return {};
	if (k.simples != 0)
		return resposta_plain(std::string_view(linha.data(), n + 1));
	return resposta_de(k, static_cast<unsigned>(n));
}

// The one point where a line goes the quick way or the plain way. The 64
// bytes from the next line's first byte are scanned at once, and their
// whole lines answered; a line cut by their end begins the next window and
// is scanned again with it, which costs less than joining the masks of two
// aligned stretches. A line that no window holds whole (of 64 bytes or
// more, the line the buffer holds in part) and the terminating line are
// read by read_line.
//
// After two plain lines in a row, the lines of the next 1, 2, 4 ... up to
// most_stretches_plain times 64 bytes are read by read_line too, without
// masks, the count doubling while the line after such a run goes the plain
// way too, and starting from 1 again otherwise: where every line is
// refused, the scans cost next to nothing, and an odd line alone among
// honest ones leaves the next line to the quick way.
void responde_linhas_quick(line_reader &in, output_writer &out)
{
	constexpr std::size_t most_stretches_plain = 64;
	std::size_t recuo = 1;     // the last plain run's length, in 64 bytes
	bool apos_simples = false; // whether the bytes begin after a plain line
	bool apos_corrida = false; // and after a plain run
	std::string_view linha;
	for (;;) {
		const std::string_view bytes = unread_bytes(in);
		const char *const b = bytes.data();
		const std::size_t tamanho = bytes.size();
		std::size_t proxima = 0; // the next line's first byte
		std::size_t depois_da_simples = apos_simples ? 0 : SIZE_MAX; // the first byte after the last plain line
		// Whether the next line, read the plain way, begins a plain run.
		const auto comeca_corrida = [&] {
			if (proxima != depois_da_simples)
				return false;
			recuo = proxima == 0 && apos_corrida ? std::min(2 * recuo, most_stretches_plain) : 1;
			return true;
		};
		bool corrida = false;
		while (proxima < tamanho && !corrida) {
			mascaras j = com_os_digitos(scan_structure(b + proxima), b + proxima);
			if (tamanho - proxima < structure_width)
				j.quebra &= bit(tamanho - proxima) - 1;
			// The lines before the terminating line, '0' and its newline.
			const std::uint64_t finais = (1 | j.quebra << 1) & j.digito & ~j.nao_nulo & j.quebra >> 1;
			j.quebra &= (finais & (0 - finais)) - 1;
			if (j.quebra == 0)
				break;
			const classes k = classifica(j);
			const std::size_t inicio = proxima;
			for (std::uint64_t resto = j.quebra; resto != 0; resto &= resto - 1) {
				const auto p = static_cast<unsigned>(std::countr_zero(resto));
				if ((k.simples >> p & 1) == 0) [[likely]] {
					write_short_text(out, resposta_de(k, p));
				} else {
					if ((corrida = comeca_corrida()))
						break;
					write_short_text(out, resposta_plain(std::string_view(b + proxima, inicio + p + 1 - proxima)));
					depois_da_simples = inicio + p + 1;
				}
				proxima = inicio + p + 1;
			}
		}
		skip_unread(in, proxima);
		// The next line by read_line: alone, or the first of a plain run.
		corrida = corrida || comeca_corrida();
		for (std::size_t lidos = 0; lidos < (corrida ? recuo * structure_width : 1); lidos += linha.size()) {
			if (!read_line(in, linha, newline::keep) || e_linha_final(linha))
				return;
			write_short_text(out, resposta_plain(linha));
		}
		apos_simples = true;
		apos_corrida = corrida;
	}
}
