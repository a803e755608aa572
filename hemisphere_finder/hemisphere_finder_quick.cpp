#include "hemisphere_finder.h"

#include "byte_scan.h"
#include "line_reader.h"
#include "output_writer.h"
#include "structure_scan.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The whole lines among the 64 bytes from a line's first byte are answered
// at once by bit logic over their masks, bit 0 that first byte. Each step
// finds, from each mark, the first mark of another kind after it: adding
// the mark to a run of set bits carries it up to the first clear bit above.
namespace {

static_assert(structure_width <= line_padding, "the masks of a line look at most this far behind it");

// For each line of a window, at the bit of its newline, and the latitude's
// class at the bit before: the lines read the plain way, those that a byte
// no number holds refuses among them, and the texts below and above zero.
struct classes {
	std::uint64_t simples, recusadas, abaixo, acima;
};

// The lines whose newlines are `quebra`, the first at bit 0, in the masks of
// the bytes from p. A text splits at its first two spaces; a field ends at
// any space, ';' or line end, as a number ends there, and holds the bytes
// within its width. Where every field is digits and at most one point after
// an optional '-', the fields of one sign settle the sign of the sum, and
// whether it is zero; degrees of -2 or below, with minutes of no sign (99 /
// 60 at most) and seconds of no sign below 1,000 (under 0.28 once divided by
// 3600), still leave it below zero. Other lines (no ';' or two, a space
// opening the seconds, signs that settle nothing) go the plain way. The
// bytes after the last newline change no line's bits: every carry runs
// upward and stops at a line's end, and a shift down reads the next byte of
// a field.
classes classifica(const structure_masks &m, std::uint64_t quebra, const char *p)
{
	const std::uint64_t nao_nulo = m.digit & ~byte_matches_64(p, '0');
	const std::uint64_t dois_a_nove = nao_nulo & ~byte_matches_64(p, '1');
	const std::uint64_t inicios = 1 | quebra << 1;
	const std::uint64_t fins = m.semicolon | quebra | (m.carriage_return & quebra >> 1);
	const std::uint64_t recusados = ~(m.digit | m.point | m.minus | m.space | fins);

	const std::uint64_t nem_pv = ~(m.semicolon | quebra);
	const std::uint64_t ate_pv = nem_pv + inicios;
	const std::uint64_t pv = ate_pv & m.semicolon;
	const std::uint64_t textos = inicios | pv << 1;
	const std::uint64_t nem_fim = ~(fins | m.space);
	const std::uint64_t espaco1 = (nem_fim + textos) & m.space;
	const std::uint64_t espaco2 = (nem_fim + (espaco1 << 1)) & m.space;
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
	const std::uint64_t pontos = m.point & campos;
	const std::uint64_t sinais = m.minus & primeiros;
	// A point's bit added to its field clears the rest of it, so that a
	// second point's bit comes out set.
	const std::uint64_t estranhos = ((nem_pv + (pv << 1)) & m.semicolon) |
	                                (espaco2 << 1 & m.space) | (campos & ~(m.digit | pontos | sinais)) |
	                                ((campos + pontos) & pontos);

	const std::uint64_t fins_dos_textos = pv | quebra;
	const auto no_fim_do_texto = [&](std::uint64_t bits) {
		return (~fins_dos_textos + bits) & fins_dos_textos;
	};
	const std::uint64_t nao_nulos = nao_nulo & campos;
	const std::uint64_t negativos = campos & ~(campos + sinais);
	const std::uint64_t algum_negativo = no_fim_do_texto(nao_nulos & negativos);
	const std::uint64_t algum_positivo = no_fim_do_texto(nao_nulos & ~negativos);
	const std::uint64_t digitos = m.digit & campos;
	const std::uint64_t inteiros = digitos & ~(digitos + ((graus & sinais) << 1 & digitos));
	const std::uint64_t dois_ou_mais = inteiros & (dois_a_nove | (nao_nulo & inteiros >> 1));
	const std::uint64_t segundos_grandes = segundos & m.digit & m.digit >> 1 & m.digit >> 2 & m.digit >> 3;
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
	const classes k = classifica(m, std::uint64_t{1} << n, linha.data());
	if (k.recusadas != 0)
		return {};
	if (k.simples != 0)
		return resposta_plain(std::string_view(linha.data(), n + 1));
	return resposta_de(k, static_cast<unsigned>(n));
}

// The one point where a line goes the quick way or the plain way. A line
// cut by a window's end begins the next window, which costs less than
// joining the masks of two stretches. The lines no window holds whole and
// the terminating line go through read_line, and so, after two plain lines
// in a row, do those of the next 1, 2, 4 ... up to most_stretches_plain
// windows, the count doubling while the line after such a run is plain
// too: where every line is refused the scans cost next to nothing, and an
// odd line alone among honest ones leaves the next to the quick way.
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
			const char *const janela = b + proxima;
			const structure_masks m = scan_structure(janela);
			std::uint64_t quebras = m.newline;
			if (tamanho - proxima < structure_width)
				quebras &= (std::uint64_t{1} << (tamanho - proxima)) - 1;
			// The lines before the terminating line, '0' and its newline.
			const std::uint64_t finais = (1 | quebras << 1) & byte_matches_64(janela, '0') & quebras >> 1;
			quebras &= (finais & (0 - finais)) - 1;
			if (quebras == 0)
				break;
			const classes k = classifica(m, quebras, janela);
			const std::size_t inicio = proxima;
			for (std::uint64_t resto = quebras; resto != 0; resto &= resto - 1) {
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
