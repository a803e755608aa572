// The quick way of fuel_economy_report, in steps:
//  1. walk_windows hands over 64 bytes from a line's first byte and their
//     masks. Each whole line in turn: a count line opens a block
//     (conta); the block's last car writes those below the average.
//  2. A car line's text from byte 8, the blanks after it left out, is cut
//     at its first space (corta); each figure's key, the bits of its points
//     and end, gives its shape, its digits closed up at the end of a word,
//     both valued at once (consumo_comum, valores).
//  3. A line that first try leaves (nine digits, signs, other blanks, no
//     fuel) is read from all the window's classes (consumo_geral), made
//     once a window; a line of other bytes, and the terminating line, go to
//     adiciona_linha alone.
//
// "ABC1234 30.5 20\r\n", its text from byte 8, bit 0 on the left:
//   byte        3  0  .  5  _  2  0  \r
//   space       0  0  0  0  1  0  0  0
//   point       0  0  1  0  0  0  0  0     the CR left out: 7 bytes
//   distance:   points and end 0b10100 from byte 0: 3 digits, 1 decimal,
//               "30.5" closed up "305" over 10
//   fuel:       end 0b100 from byte 5: 2 digits, "20"

#include "fuel_economy_report.h"

#include "byte_scan.h"
#include "decimal_reader.h"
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
#include <optional>
#include <span>
#include <vector>

namespace {

// The first try reads a common car line from the space and point masks
// alone: two figures of up to 8 digits and one point, split by one space,
// blanks after them. A figure's key, the bits of its points and its end
// from its first byte, gives its digits (0: another shape), decimals, and
// the byte from its end that closing it up drops (8: none).
struct forma_da_corrida {
	std::uint8_t digitos, casas, fechar;
};

constexpr auto formas = [] {
	std::array<forma_da_corrida, 512> tabela{};
	for (unsigned chave = 1; chave < tabela.size(); ++chave) {
		const auto corrida = static_cast<unsigned>(std::bit_width(chave) - 1);
		const bool ponto = std::popcount(chave) == 2;
		const unsigned casas = ponto ? corrida - 1 - static_cast<unsigned>(std::countr_zero(chave)) : 0;
		if (std::popcount(chave) <= 2 && corrida > (ponto ? 1u : 0u))
			tabela[chave] = {static_cast<std::uint8_t>(corrida - (ponto ? 1 : 0)), static_cast<std::uint8_t>(casas),
			                 static_cast<std::uint8_t>(ponto ? casas : 8)};
	}
	return tabela;
}();

// The figure of key `chave` ending at `ate`: its digits closed up at the end
// of a word, and their count; 9 for nine digits, the word their last 8.
[[gnu::always_inline]] inline unsigned figura(const char *janela, std::uint64_t chave, unsigned ate, std::uint64_t &d,
                                              unsigned &casas)
{
	const std::uint64_t palavra = load_le64(janela + ate - 8);
	if (chave >= formas.size() || formas[chave].digitos == 0) [[unlikely]] {
		d = palavra;
		casas = 0;
		return chave == formas.size() ? 9 : 0;
	}
	casas = formas[chave].casas;
	d = digit_words::trailing_digits(digit_words::without_byte_before_last(palavra, formas[chave].fechar),
	                                 formas[chave].digitos);
	return formas[chave].digitos;
}

// A car line's figures text from byte 8, the blanks after it left out: the
// ends of its figures, split at its first space, and their keys.
struct texto_comum {
	unsigned ate_km, ate_lt;
	std::uint64_t chave_km, chave_lt;
};

[[gnu::always_inline]] inline texto_comum corta(const char *janela, std::uint64_t espacos, std::uint64_t pontos,
                                                unsigned inicio, unsigned fim)
{
	const unsigned comeco = inicio + inicio_valores;
	const auto branco = [](char b) { return b == ' ' || b == '\t' || b == '\r'; };
	// The caller's line holds a byte past byte 8.
	if (branco(janela[fim - 1])) [[unlikely]]
		do
			--fim;
		while (fim > comeco && branco(janela[fim - 1]));
	const std::uint64_t ponta = std::uint64_t{1} << (fim - comeco);
	pontos = (pontos >> comeco) & (ponta - 1);
	const auto espaco = static_cast<unsigned>(std::countr_zero(((espacos >> comeco) & (ponta - 1)) | ponta));
	return {comeco + espaco, fim, (pontos | std::uint64_t{1} << espaco) & ((std::uint64_t{2} << espaco) - 1),
	        (pontos | ponta) >> (espaco + 1)};
}

// Whether every byte of a word is a digit: its high half 3, and still so
// with 6 added.
bool so_digitos(std::uint64_t w)
{
	constexpr std::uint64_t altas = 0xf0f0f0f0f0f0f0f0, seis = 0x0606060606060606;
	return (((w & altas) ^ digit_words::zero_digits) | (((w + seis) & altas) ^ digit_words::zero_digits)) == 0;
}

// Two words of eight digits over 10^casas each, as doubles (exact: the one
// division rounds as strtod does) rounded to float, at once with SSE2:
// false where a byte of them is no digit.
bool valores(std::uint64_t a, std::uint64_t b, unsigned casas_a, unsigned casas_b, std::array<float, 2> &v)
{
	using digit_words::exact_powers_of_ten;
#if defined(BYTE_SCAN_SSE2)
	// Pairs of digits, of pairs and of fours: 10, 100, 10,000 times the first.
	const __m128i digitos = _mm_sub_epi8(_mm_set_epi64x(static_cast<long long>(b), static_cast<long long>(a)),
	                                     _mm_set1_epi8('0'));
	const __m128i dezenas = _mm_set1_epi32(0x0001000a);
	const __m128i pares_a = _mm_madd_epi16(_mm_unpacklo_epi8(digitos, _mm_setzero_si128()), dezenas);
	const __m128i pares_b = _mm_madd_epi16(_mm_unpackhi_epi8(digitos, _mm_setzero_si128()), dezenas);
	const __m128i quatros = _mm_madd_epi16(_mm_packs_epi32(pares_a, pares_b), _mm_set1_epi32(0x00010064));
	const __m128i oitos = _mm_madd_epi16(_mm_packs_epi32(quatros, quatros), _mm_set1_epi32(0x00012710));
	const __m128d potencias = _mm_set_pd(exact_powers_of_ten[casas_b], exact_powers_of_ten[casas_a]);
	const __m128 q = _mm_cvtpd_ps(_mm_div_pd(_mm_cvtepi32_pd(oitos), potencias));
	v = {_mm_cvtss_f32(q), _mm_cvtss_f32(_mm_shuffle_ps(q, q, 1))};
	return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(digitos, _mm_set1_epi8(9)), digitos)) == 0xffff;
#else
	const auto valor = [](std::uint64_t d, unsigned casas) {
		return static_cast<float>(static_cast<double>(digit_words::eight_digits_value(d)) / exact_powers_of_ten[casas]);
	};
	v = {valor(a, casas_a), valor(b, casas_b)};
	return so_digitos(a) && so_digitos(b);
#endif
}

[[gnu::always_inline]] inline bool consumo_comum(const char *janela, const structure_masks &m, unsigned inicio,
                                                 unsigned fim, float &consumo)
{
	const texto_comum t = corta(janela, m.space, m.point, inicio, fim);
	if ((t.chave_km | t.chave_lt) >= formas.size())
		return false;
	const forma_da_corrida &km = formas[t.chave_km], &lt = formas[t.chave_lt];
	const auto digitos = [&](const forma_da_corrida &f, unsigned ate) {
		const std::uint64_t palavra = load_le64(janela + ate - 8);
		return digit_words::trailing_digits(digit_words::without_byte_before_last(palavra, f.fechar), f.digitos);
	};
	std::array<float, 2> v;
	// One branch for the three checks: the shapes' and the bytes'.
	if (!(valores(digitos(km, t.ate_km), digitos(lt, t.ate_lt), km.casas, lt.casas, v) & (km.digitos != 0) &
	      (lt.digitos != 0)))
		return false;
	consumo = divide(v[0], v[1]);
	return true;
}

// The same for figures of up to nine digits, one at a time, exact in a double.
bool consumo_de_nove(const char *janela, std::uint64_t espacos, std::uint64_t pontos, unsigned inicio, unsigned fim,
                     float &consumo)
{
	const texto_comum t = corta(janela, espacos, pontos, inicio, fim);
	const std::array<std::uint64_t, 2> chave = {t.chave_km, t.chave_lt};
	const std::array<unsigned, 2> ate = {t.ate_km, t.ate_lt};
	std::array<float, 2> v{};
	for (unsigned k = 0; k < 2; ++k) {
		std::uint64_t d;
		unsigned casas;
		const unsigned digitos = figura(janela, chave[k], ate[k], d, casas);
		const char primeiro = digitos == 9 ? janela[ate[k] - 9] : '0';
		if (digitos == 0 || !so_digitos(d) || primeiro < '0' || primeiro > '9')
			return false;
		const double valor = static_cast<double>(digit_words::eight_digits_value(d)) + (primeiro - '0') * 1e8;
		v[k] = static_cast<float>(valor / digit_words::exact_powers_of_ten[casas]);
	}
	consumo = divide(v[0], v[1]);
	return true;
}

// The index of a word's one bit.
unsigned bit(std::uint64_t um)
{
	return static_cast<unsigned>(__builtin_ctzll(um));
}

// The bytes of a window that an honest figures text holds but the first try
// leaves: CR and tab, which atof skips, signs; a line of others goes plain.
// Tabs, then signs are looked for only where a line holds other bytes.
struct classes {
	std::uint64_t espaco, ponto; // ' ', where strpos cuts the fuel text; '.'
	std::uint64_t nao_branco;    // not ' ', '\t' or '\r'
	std::uint64_t outro;         // no blank, digit or point, till signs are added
	unsigned achados = 0;        // 1: tabs looked for, 2: signs too
};

classes classes_da_janela(const char *janela)
{
	const structure_masks m = scan_structure(janela);
	const std::uint64_t branco = m.space | m.carriage_return;
	return {m.space, m.point, ~branco, ~(branco | m.digit | m.point)};
}

bool acrescenta_tabs_e_sinais(classes &c, const char *janela, std::uint64_t texto)
{
	for (; (c.outro & texto) != 0; ++c.achados) {
		if (c.achados == 2)
			return false;
		const std::uint64_t mais = c.achados == 0 ? byte_matches_64_quick(janela, '\t')
		                                          : byte_matches_64_quick(janela, '-') | byte_matches_64_quick(janela, '+');
		c.nao_branco &= c.achados == 0 ? ~mais : ~std::uint64_t{0};
		c.outro &= ~mais;
	}
	return true;
}

// A car line from byte `inicio` to its newline at `fim` that the first try
// leaves: figures of nine digits, or signs, blanks before or between them, a
// fuel left out (+0), through the decimal reader from their first bytes that
// are no blank, as strpos and atof cut them (the line padding behind); false
// for other bytes or a figure that only strtod reads.
[[gnu::noinline]] bool consumo_geral(const char *janela, std::optional<classes> &c, unsigned inicio, unsigned fim,
                                     float &consumo)
{
	if (!c)
		c = classes_da_janela(janela);
	if (fim > inicio + inicio_valores && consumo_de_nove(janela, c->espaco, c->ponto, inicio, fim, consumo))
		return true;
	const std::uint64_t texto = ((std::uint64_t{1} << fim) - 1) & -(std::uint64_t{1} << (inicio + inicio_valores));
	if (!acrescenta_tabs_e_sinais(*c, janela, texto))
		return false;
	const std::uint64_t desde_km = c->nao_branco & texto;
	const std::uint64_t espaco = c->espaco & texto;
	const auto le = [&](std::uint64_t desde, decimal_parts &partes) {
		const unsigned de = desde != 0 ? bit(desde & -desde) : fim;
		return read_decimal_parts_quick(std::string_view(janela + de, fim - de), partes) != decimal_shape::needs_strtod;
	};
	decimal_parts km, lt;
	if (!le(desde_km, km) || !le(desde_km & -(espaco & -espaco), lt))
		return false;
	// Within 2^53 over a power of ten: far inside the float range.
	consumo = divide(static_cast<float>(decimal_value(km)), static_cast<float>(decimal_value(lt)));
	return true;
}

// A count line as atoi reads it, where it holds blanks (a CR too), a sign,
// up to 8 digits and blanks: false for others.
bool conta(std::string_view linha, int &q)
{
	const auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
	while (!linha.empty() && branco(linha.front()))
		linha.remove_prefix(1);
	while (!linha.empty() && branco(linha.back()))
		linha.remove_suffix(1);
	const bool negativa = linha.starts_with('-');
	q = 0;
	for (const char c : linha.substr(negativa || linha.starts_with('+') ? 1 : 0)) {
		if (c < '0' || c > '9' || q >= 10000000)
			return false;
		q = q * 10 + (c - '0');
	}
	q = negativa ? -q : q;
	return true;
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

// The room a count line makes for its cars, untouched till they come: a
// block of up to 4 Mi cars (48 MiB) grows without copies.
constexpr std::size_t carros_reservados = std::size_t{1} << 22;

void abre_bloco(relatorio &r, int q)
{
	r.faltam = std::max(q, 0);
	r.carros.reserve(std::min(static_cast<std::size_t>(r.faltam), carros_reservados));
}

// A NaN sum lists no car of the block, so none is kept. `cgeral` is the
// caller's, which a loop keeps in a register.
[[gnu::always_inline]] inline void guarda_carro(std::vector<carro> &carros, float &cgeral, std::string_view linha,
                                                float consumo)
{
	// The identifier's eight bytes (the padding allows them), the last its length.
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

// The window's whole lines up to a refused or terminating one: bytes taken.
std::size_t adiciona_janela(relatorio &r, output_writer &out, const char *janela, const structure_masks &m,
                            std::uint64_t quebras)
{
	std::optional<classes> c;
	unsigned inicio = 0;
	// Kept in registers over the loop.
	int faltam = r.faltam;
	float cgeral = r.cgeral;
	for (; quebras != 0; quebras &= quebras - 1) {
		const unsigned fim = bit(quebras);
		const std::string_view linha(janela + inicio, fim - inicio);
		if (faltam == 0) [[unlikely]] {
			int q;
			if (linha.starts_with('0') || !conta(linha, q))
				break;
			abre_bloco(r, q);
			faltam = r.faltam;
		} else {
			float consumo;
			// Of 8 bytes or fewer: no figures, 0 over 0.
			if (linha.size() <= inicio_valores) [[unlikely]]
				consumo = divide(0, 0);
			else if (!consumo_comum(janela, m, inicio, fim, consumo) &&
			         !consumo_geral(janela, c, inicio, fim, consumo))
				break;
			guarda_carro(r.carros, cgeral, linha.size() <= inicio_valores ? linha : linha.substr(0, tamanho_identificador),
			             consumo);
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
	const structure_masks m = scan_structure(linha.data());
	const auto fim = static_cast<unsigned>(linha.size());
	if (fim > inicio_valores && consumo_comum(linha.data(), m, 0, fim, consumo))
		return true;
	std::optional<classes> c;
	return consumo_geral(linha.data(), c, 0, fim, consumo);
}
