// The quick way of fuel_economy_report, in steps:
//  1. walk_windows hands over 64 bytes from a line's first byte with their
//     masks; the tabs and plus signs are added here (classes_da_janela).
//  2. Each whole line of the window in turn. A count line of blanks, a sign
//     and digits opens a block (conta_quick). A car line's figures text,
//     from byte 8 to its end (a CR before the newline left out), is read
//     from the masks moved to its first byte (texto_da_janela):
//     a. a byte that is no blank, sign, digit or point sends it plain;
//     b. the distance is the figure at the text's first byte that is no
//        blank, the fuel the figure at the first such byte from the first
//        space on (the same one where that space comes first), 0 without a
//        space, as strpos and atof cut them (consumo_do_texto);
//     c. a figure is a sign and a run of digits and points: its digits
//        closed up over the point into one word, two past 8 digits, valued
//        at once, over an exact power of ten as strtod rounds (le_figura).
//  3. The car is kept, its identifier and its figure; the block's last car
//     writes those below the average (fecha_bloco).
//  4. The walk stops before a line refused and before the terminating line,
//     which go through adiciona_linha alone; the next window begins after.
//
// A worked line, "ABC1234 +30.5 \t20\r\n", bit 0 on the left, its text
// "+30.5 \t20" (the CR left out):
//
//   byte        +  3  0  .  5  _  \t 2  0
//   no blank    1  1  1  1  1  0  0  1  1
//   space       0  0  0  0  0  1  0  0  0
//   sign        1  0  0  0  0  0  0  0  0
//   number      0  1  1  1  1  0  0  1  1
//   distance: first no blank at 0, a sign; the run of numbers from 1 is 4
//             bytes with the point at 2: digits "305" over 10, +30.5
//   fuel:     first space at 5, first no blank from there at 7; run 2: 20
//   consumo:  30.5f / 20f

#include "fuel_economy_report.h"

#include "byte_scan.h"
#include "digit_words.h"
#include "line_reader.h"
#include "little_endian.h"
#include "numbers.h"
#include "output_writer.h"
#include "structure_scan.h"
#include "window_walk.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace {

// The classes of a window's bytes that a figures text may hold, bit i for
// byte i.
struct classes {
	std::uint64_t espaco;     // ' ', where strpos cuts the fuel text
	std::uint64_t nao_branco; // not ' ' or '\t', which atof skips
	std::uint64_t sinal;      // '+' or '-'
	std::uint64_t menos;      // '-'
	std::uint64_t ponto;      // '.'
	std::uint64_t nao_numero; // not a digit or '.'
	std::uint64_t outro;      // none of these, which sends a line plain
};

classes classes_da_janela(const char *janela, const structure_masks &m)
{
	const std::uint64_t branco = m.space | byte_matches_64(janela, '\t');
	const std::uint64_t sinal = m.minus | byte_matches_64(janela, '+');
	const std::uint64_t numero = m.digit | m.point;
	return {m.space, ~branco, sinal, m.minus, m.point, ~numero, ~(branco | sinal | numero)};
}

// The bits of bytes a to b - 1 (a <= b <= 63).
std::uint64_t bits_entre(unsigned a, unsigned b)
{
	return (std::uint64_t{1} << b) - (std::uint64_t{1} << a);
}

constexpr std::array<std::uint64_t, 9> potencias_inteiras = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The mantissa of 9 to 16 digits from p, the first `antes` of them before
// a point (all of them without one).
[[gnu::noinline]] std::uint64_t mantissa_longa(const char *p, unsigned digitos, unsigned antes)
{
	using namespace digit_words;
	const std::uint64_t primeiros = word_without_byte(p, std::min(antes, 8u));
	const std::uint64_t seguintes = word_without_byte(p + 8, antes < 8 ? 0 : std::min(antes - 8, 8u));
	return eight_digits_value(primeiros) * potencias_inteiras[digitos - 8] + leading_digits_value(seguintes, digitos - 8);
}

// The figure atof reads from byte `a` of the window, the first of its text
// that is no blank (at or past the text's end `ate`: none, +0), rounded to
// float; false for a second point, more than 16 digits or a mantissa past
// 2^53, left to strtod.
[[gnu::always_inline]] inline bool le_figura(const char *janela, const classes &c, unsigned a, unsigned ate, float &valor)
{
	valor = 0;
	if (a >= ate)
		return true;
	// The sign, then the run of digits and points up to the first byte that
	// is neither: the CR or the newline at the latest.
	const unsigned inicio = a + static_cast<unsigned>(c.sinal >> a & 1);
	const auto fim = static_cast<unsigned>(std::countr_zero(c.nao_numero & ~std::uint64_t{0} << inicio));
	const std::uint64_t pontos = c.ponto & bits_entre(inicio, fim);
	const unsigned digitos = fim - inicio - (pontos != 0 ? 1 : 0);
	if ((pontos & (pontos - 1)) != 0 || digitos > 16)
		return false;
	// A sign without a digit after it is no number: +0.
	if (digitos == 0)
		return true;
	const unsigned antes = static_cast<unsigned>(std::countr_zero(pontos | std::uint64_t{1} << fim)) - inicio;
	const char *const p = janela + inicio;
	const std::uint64_t m = digitos <= 8 ? digit_words::leading_digits_value(
	                                          digit_words::word_without_byte(p, std::min(antes, 8u)), digitos)
	                                    : mantissa_longa(p, digitos, antes);
	if (m > std::uint64_t{1} << 53)
		return false;
	// Both exact doubles: the one division rounds as strtod does.
	const auto v = static_cast<float>(static_cast<double>(static_cast<std::int64_t>(m)) /
	                                  digit_words::exact_powers_of_ten[digitos - antes]);
	valor = (c.menos >> a & 1) != 0 ? -v : v;
	return true;
}

// The car line of the window from byte `inicio` to its newline at `fim`:
// the figures of its text, cut as strpos and atof cut them.
[[gnu::always_inline]] inline bool consumo_na_janela(const char *janela, const classes &c, unsigned inicio, unsigned fim,
                                                     float &consumo)
{
	const auto desde = static_cast<unsigned>(inicio + inicio_valores);
	// Of 8 bytes or fewer: no figures, 0 over 0.
	if (fim <= desde) [[unlikely]] {
		consumo = divide(0, 0);
		return true;
	}
	const unsigned ate = fim - (janela[fim - 1] == '\r' ? 1 : 0);
	const std::uint64_t texto = bits_entre(desde, ate);
	if ((c.outro & texto) != 0)
		return false;
	const std::uint64_t nao_branco = c.nao_branco & texto;
	const std::uint64_t espaco = c.espaco & texto;
	const std::uint64_t desde_o_espaco = -(espaco & -espaco);
	float km, lt;
	if (!le_figura(janela, c, static_cast<unsigned>(std::countr_zero(nao_branco)), ate, km) ||
	    !le_figura(janela, c, static_cast<unsigned>(std::countr_zero(nao_branco & desde_o_espaco)), ate, lt))
		return false;
	consumo = divide(km, lt);
	return true;
}

bool branco(char c)
{
	return c == ' ' || c == '\t';
}

// A count line as atoi reads it, where it holds blanks, a sign, up to 8
// digits and blanks, and a CR before the newline: false for others.
bool conta_quick(std::string_view linha, int &q)
{
	if (linha.ends_with('\r'))
		linha.remove_suffix(1);
	std::size_t i = 0;
	while (i < linha.size() && branco(linha[i]))
		++i;
	const bool negativa = i < linha.size() && linha[i] == '-';
	i += i < linha.size() && (linha[i] == '-' || linha[i] == '+') ? 1 : 0;
	int valor = 0;
	std::size_t digitos = 0;
	for (; i < linha.size() && linha[i] >= '0' && linha[i] <= '9' && digitos < 8; ++i, ++digitos)
		valor = valor * 10 + (linha[i] - '0');
	while (i < linha.size() && branco(linha[i]))
		++i;
	q = negativa ? -valor : valor;
	return i == linha.size();
}

struct carro {
	std::array<char, tamanho_identificador> identificador;
	std::uint8_t tamanho;
	float consumo;
};

struct relatorio {
	std::vector<carro> carros;
	float cgeral = 0;
	int faltam = 0; // car lines still to come; 0 where a count line is expected
};

// The room a count line makes for its cars, up to 4 Mi of them (48 MiB, not
// touched before they come): a block grows without copies up to there.
constexpr std::size_t carros_reservados = std::size_t{1} << 22;

void abre_bloco(relatorio &r, int q)
{
	r.faltam = std::max(q, 0);
	r.carros.reserve(std::min(static_cast<std::size_t>(r.faltam), carros_reservados));
}

// A NaN sum lists no car of the block, so none is kept. `cgeral` is the
// caller's, which a loop keeps in a register.
[[gnu::always_inline]] inline void guarda_carro(std::vector<carro> &carros, float &cgeral, std::string_view linha, float consumo)
{
	// The identifier's eight bytes (the padding allows them), the last one
	// its length: the record's first word made in a register.
	static_assert(offsetof(carro, tamanho) == tamanho_identificador && sizeof(carro) == 12);
	constexpr std::uint64_t sete_bytes = (std::uint64_t{1} << 56) - 1;
	const std::uint64_t cabeca = (load_le64(linha.data()) & sete_bytes) |
	                             std::uint64_t{std::min(linha.size(), tamanho_identificador)} << 56;
	carro novo;
	store_le64(reinterpret_cast<char *>(&novo), cabeca);
	novo.consumo = consumo;
	cgeral += consumo;
	if (std::isnan(cgeral))
		carros.clear();
	else
		carros.push_back(novo);
}

// Writes the cars below the block's average and empties it. Each is copied
// and kept only when below: no branch to guess.
void fecha_bloco(relatorio &r, output_writer &out)
{
	constexpr std::size_t registro = tamanho_identificador + 1;
	const float media = divide(r.cgeral, static_cast<float>(r.carros.size()));
	for (std::size_t k = 0; k < r.carros.size();) {
		if (out.buffer.size() - out.used < registro)
			flush_output(out);
		const std::size_t ate = std::min(r.carros.size(), k + (out.buffer.size() - out.used) / registro);
		char *const inicio = out.buffer.data();
		std::size_t usados = out.used;
		for (const carro &c : std::span(r.carros).subspan(k, ate - k)) {
			std::memcpy(inicio + usados, &c, registro);
			inicio[usados + c.tamanho] = '\n';
			usados += (c.consumo < media ? 1 : 0) * (c.tamanho + std::size_t{1});
		}
		k = ate;
		out.used = usados;
	}
	r.carros.clear();
	r.cgeral = 0;
}

// The whole lines of a window up to one refused or the terminating line:
// the bytes taken.
std::size_t adiciona_janela(relatorio &r, output_writer &out, const char *janela, const structure_masks &m,
                            std::uint64_t quebras)
{
	const classes c = classes_da_janela(janela, m);
	unsigned inicio = 0;
	// Kept in registers over the loop.
	int faltam = r.faltam;
	float cgeral = r.cgeral;
	for (; quebras != 0; quebras &= quebras - 1) {
		const auto fim = static_cast<unsigned>(std::countr_zero(quebras));
		const std::string_view linha(janela + inicio, fim - inicio);
		if (faltam == 0) [[unlikely]] {
			int q;
			if (linha.starts_with('0') || !conta_quick(linha, q))
				break;
			abre_bloco(r, q);
			faltam = r.faltam;
		} else {
			float consumo;
			if (!consumo_na_janela(janela, c, inicio, fim, consumo))
				break;
			guarda_carro(r.carros, cgeral, linha, consumo);
			if (--faltam == 0) [[unlikely]] {
				r.cgeral = cgeral;
				fecha_bloco(r, out);
				cgeral = 0;
			}
		}
		inicio = fim + 1;
	}
	r.faltam = faltam;
	r.cgeral = cgeral;
	return inicio;
}

// One line the plain way: false at the terminating line.
[[gnu::noinline]] bool adiciona_linha(relatorio &r, std::string_view linha, output_writer &out)
{
	if (r.faltam == 0) {
		if (linha.starts_with('0'))
			return false;
		abre_bloco(r, atoi_view(linha));
		return true;
	}
	guarda_carro(r.carros, r.cgeral, linha, consumo_plain(linha));
	if (--r.faltam == 0)
		fecha_bloco(r, out);
	return true;
}

} // namespace

void fuel_economy_report_quick(line_reader &in, output_writer &out)
{
	relatorio r;
	const bool terminou = walk_windows(
		in, newline::drop,
		[&](const char *janela, const structure_masks &m, std::uint64_t quebras) {
			return adiciona_janela(r, out, janela, m, quebras);
		},
		[&](std::string_view linha) { return adiciona_linha(r, linha, out); });
	// An end of input inside a block averages the cars that came.
	if (!terminou && in.error == 0)
		fecha_bloco(r, out);
}

bool consumo_quick(std::string_view linha, float &consumo)
{
	if (linha.size() >= structure_width)
		return false;
	classes c = classes_da_janela(linha.data(), scan_structure(linha.data()));
	// The bytes past the line, which its newline would end, end its figures.
	c.nao_numero |= ~std::uint64_t{0} << linha.size();
	return consumo_na_janela(linha.data(), c, 0, static_cast<unsigned>(linha.size()), consumo);
}
