#include "fuel_economy_report.h"

#include "byte_scan.h"
#include "digit_words.h"
#include "line_reader.h"
#include "little_endian.h"
#include "numbers.h"
#include "output_writer.h"
#include "strpos.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which cars are listed depends on every figure, quotient, partial sum and
// average being rounded to single precision: a build that evaluates float
// expressions wider would list other cars.
static_assert(FLT_EVAL_METHOD == 0, "float expressions must be evaluated in float");
static_assert(std::numeric_limits<float>::is_iec559, "float must be IEEE 754 single precision");

namespace {

constexpr char csplit[] = " ";
constexpr std::size_t tamanho_identificador = 7;
constexpr std::size_t inicio_valores = 8;

struct carro {
	std::array<char, tamanho_identificador> identificador;
	std::uint8_t tamanho;
	float consumo;
};

struct bloco {
	std::vector<carro> carros;
	float cgeral = 0;
};

// Room kept from one block to the next, so that ordinary blocks allocate
// nothing; the tables of a larger block are released after its report.
constexpr std::size_t carros_mantidos = std::size_t{1} << 16;

static_assert(number_padding <= line_padding, "every figure has the padding short_decimal reads");
static_assert(wide_scan_width <= line_padding, "a look at 64 bytes ends within the padding");

constexpr float infinito = std::numeric_limits<float>::infinity();
constexpr float nao_numero = std::numeric_limits<float>::quiet_NaN();

// atof's double rounded to the nearest float. C++ leaves the conversion of a
// double beyond the float range undefined, so that case is rounded here as
// IEEE 754 rounds it: below the midpoint between FLT_MAX and 2^128 to FLT_MAX,
// from it on (the tie goes to the even 2^128) to infinity.
float para_float(double d)
{
	constexpr double meio_acima_do_maximo = 0x1.ffffffp127;
	const double magnitude = std::fabs(d);
	if (magnitude <= FLT_MAX)
		return static_cast<float>(d);
	if (std::isnan(d))
		return nao_numero;
	const float arredondado = magnitude < meio_acima_do_maximo ? FLT_MAX : infinito;
	return d < 0 ? -arredondado : arredondado;
}

// km / lt in float. C++ leaves a division by zero undefined, so a fuel of 0
// (or -0) gets the IEEE 754 quotient here: NaN for a distance of 0 or NaN,
// otherwise an infinity signed by the two operands.
float divide(float km, float lt)
{
	if (lt != 0)
		return km / lt;
	if (km == 0 || std::isnan(km))
		return nao_numero;
	return std::signbit(km) != std::signbit(lt) ? -infinito : infinito;
}

} // namespace

float consumo_simples(std::string_view linha)
{
	const std::string_view valores =
		linha.size() > inicio_valores ? linha.substr(inicio_valores) : std::string_view();
	const std::ptrdiff_t i = strpos(valores, csplit);
	const float km = para_float(atof_view(valores));
	float lt = 0;
	if (i >= 0)
		lt = para_float(atof_view(valores.substr(static_cast<std::size_t>(i))));
	return divide(km, lt);
}

// The one space is found in one look at the figures and the padding behind
// them, and the two figures are taken apart as short decimals, whose values
// are the ones atof_view gives; both are within the float range.
bool consumo_rapido(std::string_view linha, float &consumo)
{
	if (linha.size() <= inicio_valores || linha.size() - inicio_valores > scan_width)
		return false;
	const std::string_view valores = linha.substr(inicio_valores);
	const std::uint32_t espacos = byte_matches(valores.data(), ' ') & ((std::uint32_t{1} << valores.size()) - 1);
	if (espacos == 0)
		return false;
	const auto i = static_cast<std::size_t>(std::countr_zero(espacos));
	const short_decimal_parts km = read_short_decimal(valores.substr(0, i));
	const short_decimal_parts lt = read_short_decimal(valores.substr(i + 1));
	if (!(km.valid & lt.valid))
		return false;
	consumo = divide(static_cast<float>(short_decimal_value(km)), static_cast<float>(short_decimal_value(lt)));
	return true;
}

namespace {

// A figure of carro_rapido taken apart: mantissa / 10^casas.
struct figura {
	std::uint64_t mantissa;
	unsigned casas;
	bool valida;
};

// The digits of a figure of `tamanho` bytes at p whose points are the bits
// of `pontos`, at most `limite` of them and at most one point after the
// first: the digits after the point, read a byte later, close up behind
// those before it in one word, the first in memory in its low byte.
struct digitos_juntos {
	std::uint64_t palavra;
	unsigned digitos;
	unsigned casas;
	bool forma;
};

inline digitos_juntos junta_digitos(const char *p, unsigned tamanho, std::uint32_t pontos, unsigned limite)
{
	// Without a point, the bit past the figure stands for it: no branch on
	// whether the figure has decimals, which half of them have.
	const auto ponto = static_cast<unsigned>(std::countr_zero(pontos | std::uint32_t{1} << tamanho));
	const unsigned digitos = tamanho - (pontos != 0 ? 1 : 0);
	const bool forma = (digitos - 1 < limite) & (ponto != 0) & ((pontos & (pontos - 1)) == 0);
	const std::uint64_t palavra = digit_words::word_at(p);
	const std::uint64_t antes = ~std::uint64_t{0} >> (64 - 8 * (forma ? ponto : 1));
	return {(palavra & antes) | ((palavra >> 8) & ~antes), forma ? digitos : 1, digitos - ponto, forma};
}

// A figure of one to eight digits: its word checked and valued at once.
inline figura le_figura(const char *p, unsigned tamanho, std::uint32_t pontos)
{
	using namespace digit_words;
	const digitos_juntos d = junta_digitos(p, tamanho, pontos, 8);
	const std::uint64_t juntos = as_eight_digits(d.palavra, d.digitos);
	return {eight_digits_value(juntos), d.casas, d.forma && all_digits(juntos)};
}

// A figure of at most four digits taken apart: its digits' values, the
// first in memory in the low byte, behind zeros up to four.
struct figura_curta {
	std::uint32_t digitos;
	unsigned casas;
	bool forma;
};

// What a figure of at most four digits needs of its shape, the places of
// its point and of its end: which bytes stay before the point, how far its
// digits move up behind zeros, its decimals, and whether the shape is one
// of these at all. The shape is looked up by its points with the bit of its
// end above them, `pontos | 1 << tamanho`, below 64 for every figure of at
// most five bytes: a table in place of the work of junta_digitos.
struct forma_curta {
	std::uint32_t antes;
	std::uint8_t deslocamento;
	std::uint8_t casas;
	bool forma;
};

constexpr unsigned formas_curtas = 64;

constexpr std::array<forma_curta, formas_curtas> tabela_de_formas()
{
	std::array<forma_curta, formas_curtas> tabela{};
	for (unsigned chave = 1; chave < formas_curtas; ++chave) {
		const auto tamanho = static_cast<unsigned>(std::bit_width(chave) - 1);
		const unsigned pontos = chave & ((1u << tamanho) - 1);
		const auto ponto = static_cast<unsigned>(std::countr_zero(pontos | 1u << tamanho));
		const unsigned digitos = tamanho - (pontos != 0 ? 1 : 0);
		if (digitos < 1 || digitos > 4 || ponto == 0 || std::popcount(pontos) > 1)
			continue;
		const std::uint32_t antes = ponto >= 4 ? ~std::uint32_t{0} : (std::uint32_t{1} << 8 * ponto) - 1;
		tabela[chave] = {antes, static_cast<std::uint8_t>(8 * (4 - digitos)),
		                 static_cast<std::uint8_t>(digitos - ponto), true};
	}
	return tabela;
}

constexpr std::array<forma_curta, formas_curtas> formas = tabela_de_formas();

// The figure at p whose shape is `chave`, the points of the figure with the
// bit of its end above them.
inline figura_curta le_figura_curta(const char *p, std::uint32_t chave)
{
	const forma_curta f = formas[std::min(chave, formas_curtas - 1)];
	const std::uint64_t palavra = digit_words::word_at(p);
	const auto juntos = static_cast<std::uint32_t>((palavra & f.antes) | ((palavra >> 8) & ~std::uint64_t{f.antes}));
	// A borrow from a byte past the digits goes up, into bytes shifted out.
	return {(juntos - 0x30303030u) << f.deslocamento, f.casas, f.forma};
}

// Both figures of at most four digits, such as 300 and 20.5: their digits
// checked and valued side by side in the two halves of one word.
inline bool figuras_curtas(figura_curta a, figura_curta b, figura &km, figura &lt)
{
	const std::uint64_t d = a.digitos | std::uint64_t{b.digitos} << 32;
	// A byte above 9 has its top bit set, or gets it when 0x76 is added.
	const bool digitos = ((d | (d + 0x7676767676767676)) & 0x8080808080808080) == 0;
	const std::uint64_t pares = d * 10 + (d >> 8);
	constexpr std::uint64_t baixos = 0x000000ff000000ff;
	const std::uint64_t quatro = (pares & baixos) * 100 + ((pares >> 16) & baixos);
	km = {quatro & 0xffffffff, a.casas, true};
	lt = {quatro >> 32, b.casas, true};
	return a.forma & b.forma & digitos;
}

float valor_da_figura(figura f)
{
	// Below 10^8, so the signed conversion, the one the machine has, is exact.
	return static_cast<float>(static_cast<double>(static_cast<std::int64_t>(f.mantissa)) /
	                          digit_words::exact_powers_of_ten[f.casas]);
}

// The powers of ten up to 10^10 are floats without rounding (5^10 < 2^24).
constexpr std::array<float, 11> potencias_exatas = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                     1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// valor_da_figura of a figure of at most four digits, in float: its mantissa
// and the power of ten are floats without rounding, and a quotient rounded
// to double and then to float is the one rounded to float at once, double
// having more than twice float's 24 bits and two to spare.
float valor_curto(figura f)
{
	return static_cast<float>(static_cast<std::int32_t>(f.mantissa)) / potencias_exatas[f.casas];
}

} // namespace

namespace {

// The figure of a line whose figures are not both of at most four digits,
// which is seldom: kept out of the loop over the common lines, whose
// registers it would take. Nothing when they are not of up to eight.
[[gnu::noinline]] std::optional<float> figura_longa(const char *valores, unsigned tamanho, unsigned corte,
                                                    std::uint32_t pontos_valores)
{
	const figura km = le_figura(valores, corte, pontos_valores & ((std::uint32_t{1} << corte) - 1));
	const figura lt = le_figura(valores + corte + 1, tamanho - corte - 1, pontos_valores >> (corte + 1));
	if (!(km.valida & lt.valida))
		return std::nullopt;
	return divide(valor_da_figura(km), valor_da_figura(lt));
}

// The figure of the car line of `comprimento` bytes at `linha`, its
// spaces and points found in one look at the figures, when the line is of
// carro_rapido's shape; false for any other.
inline bool figuras_rapidas(const char *linha, std::size_t comprimento, float &consumo)
{
	if (comprimento <= inicio_valores || comprimento > inicio_valores + scan_width)
		return false;
	const char *const valores = linha + inicio_valores;
	const auto tamanho = static_cast<unsigned>(comprimento - inicio_valores);
	const std::uint32_t dentro = (std::uint32_t{1} << tamanho) - 1;
	const std::uint32_t espacos_valores = byte_matches(valores, ' ') & dentro;
	const std::uint32_t pontos_valores = byte_matches(valores, '.') & dentro;
	const auto espaco = static_cast<unsigned>(std::countr_zero(espacos_valores | std::uint32_t{1} << tamanho));
	const unsigned corte = espaco < tamanho ? espaco : 0;
	// The shapes of the two figures, the space and the end standing for the
	// ends of the distance and of the fuel.
	const std::uint32_t chave_km = (pontos_valores | std::uint32_t{1} << corte) & ((std::uint32_t{2} << corte) - 1);
	const std::uint32_t chave_lt = (pontos_valores | std::uint32_t{1} << tamanho) >> (corte + 1);
	figura km;
	figura lt;
	if (!figuras_curtas(le_figura_curta(valores, chave_km), le_figura_curta(valores + corte + 1, chave_lt), km, lt)) {
		const std::optional<float> longa = figura_longa(valores, tamanho, corte, pontos_valores);
		consumo = longa.value_or(0);
		return longa.has_value();
	}
	consumo = divide(valor_curto(km), valor_curto(lt));
	return true;
}

} // namespace

// The newline is found in one look at 32 bytes, the space and the points in
// one look at the figures; the rest is taken apart without a branch. The
// values are those of atof_view, the same division of the same integers.
std::size_t carro_rapido(std::string_view bytes, float &consumo)
{
	const char *const p = bytes.data();
	const std::uint32_t quebras = byte_matches(p, '\n') | byte_matches(p + scan_width, '\n') << scan_width;
	const auto fim = static_cast<unsigned>(std::countr_zero(quebras));
	if (fim >= bytes.size())
		return 0;
	return figuras_rapidas(p, fim, consumo) ? fim + std::size_t{1} : 0;
}

namespace {

// The bits set in a word, by shifts and one multiplication: the baseline
// x86-64 that the programs are built for has no instruction for it.
inline unsigned bits_em(std::uint64_t x)
{
	x -= (x >> 1) & 0x5555555555555555;
	x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
	x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0f;
	return static_cast<unsigned>((x * 0x0101010101010101) >> 56);
}

} // namespace

// Eight offsets are written for each 64 bytes whatever the number of their
// newlines, and the count moves on by that number: no branch on how many
// lines a look holds, which the lines' lengths make a guess.
std::size_t acha_quebras(std::string_view trecho, quebras_do_trecho &fins)
{
	const std::size_t tamanho = std::min(trecho.size(), bytes_por_trecho);
	std::size_t n = 0;
	for (std::size_t base = 0; base < tamanho; base += wide_scan_width) {
		std::uint64_t quebras = byte_matches_64(trecho.data() + base, '\n');
		if (tamanho - base < wide_scan_width)
			quebras &= (std::uint64_t{1} << (tamanho - base)) - 1;
		const unsigned quantas = bits_em(quebras);
		std::size_t k = n;
		do {
			for (unsigned j = 0; j < 8; ++j) {
				fins[k + j] = static_cast<std::uint16_t>(base + static_cast<unsigned>(std::countr_zero(quebras)));
				quebras &= quebras - 1;
			}
			k += 8;
		} while (quebras != 0);
		n += quantas;
	}
	return n;
}

namespace {

float consumo_da_linha(std::string_view linha)
{
	float consumo;
	return consumo_rapido(linha, consumo) ? consumo : consumo_simples(linha);
}

// Once the sum is NaN it stays NaN and no car of the block can be below the
// average, so the rest of the block is not even kept.
// The sum is the caller's `cgeral`, which a loop keeps in a register.
void guarda_carro(std::vector<carro> &carros, float &cgeral, const char *identificador, std::size_t tamanho,
                  float consumo)
{
	if (std::isnan(cgeral))
		return;
	// Eight bytes whatever the line's length, which the padding behind it
	// allows, the last one then replaced by the length: the record's first
	// word made in a register and stored at once (the bytes past a shorter
	// identifier are never written out).
	static_assert(offsetof(carro, tamanho) == tamanho_identificador && sizeof(carro) == 12);
	const std::uint64_t cabeca = (digit_words::word_at(identificador) & ~(std::uint64_t{0xff} << 56)) |
	                             std::uint64_t{std::min(tamanho, tamanho_identificador)} << 56;
	carro novo;
	store_le64(reinterpret_cast<char *>(&novo), cabeca);
	novo.consumo = consumo;
	const float soma = cgeral + novo.consumo;
	cgeral = soma;
	if (std::isnan(soma))
		carros.clear();
	else
		carros.push_back(novo);
}

void adiciona_carro(bloco &b, std::string_view linha)
{
	guarda_carro(b.carros, b.cgeral, linha.data(), linha.size(), consumo_da_linha(linha));
}

// Takes from the reader's buffer as many car lines of carro_rapido's shape
// as come, at most q; returns how many. The ends of the lines of a stretch
// are found first, all at once, so that no line waits for the search
// through the one before and the loop over them ends once a stretch.
std::size_t adiciona_carros_rapidos(bloco &b, line_reader &in, std::size_t q)
{
	const std::string_view bytes = unread_bytes(in);
	std::size_t tomados = 0;
	std::size_t lidos = 0;
	float cgeral = b.cgeral;
	quebras_do_trecho fins;
	while (tomados < q) {
		const char *const trecho = bytes.data() + lidos;
		const std::size_t achadas = std::min(acha_quebras(bytes.substr(lidos), fins), q - tomados);
		std::size_t inicio = 0;
		std::size_t k = 0;
		for (; k < achadas; ++k) {
			const std::size_t fim = fins[k];
			float consumo;
			if (!figuras_rapidas(trecho + inicio, fim - inicio, consumo))
				break;
			guarda_carro(b.carros, cgeral, trecho + inicio, tamanho_identificador, consumo);
			inicio = fim + 1;
		}
		tomados += k;
		lidos += inicio;
		if (k < achadas || achadas == 0)
			break;
	}
	b.cgeral = cgeral;
	skip_unread(in, lidos);
	return tomados;
}

// The identifier and its newline: where the buffer has the room, the
// record's first eight bytes, the identifier and its length, are copied at
// once and the newline is put over the byte after the identifier.
void escreve_identificador(output_writer &out, const carro &k)
{
	static_assert(offsetof(carro, tamanho) == tamanho_identificador, "the length follows the identifier");
	if (out.buffer.size() - out.used >= tamanho_identificador + 1) {
		char *para = out.buffer.data() + out.used;
		std::memcpy(para, &k, tamanho_identificador + 1);
		para[k.tamanho] = '\n';
		out.used += k.tamanho + std::size_t{1};
		return;
	}
	write_text(out, std::string_view(k.identificador.data(), k.tamanho));
	write_char(out, '\n');
}

// Where the buffer has the room for every car, each one is copied and the
// end moved past it only when it is below the average: no branch to guess
// for each car.
void exibe_abaixo_da_media(const bloco &b, output_writer &out)
{
	if (b.carros.empty())
		return;
	const float media = b.cgeral / static_cast<float>(b.carros.size());
	constexpr std::size_t registro = tamanho_identificador + 1;
	if ((out.buffer.size() - out.used) / registro >= b.carros.size()) {
		char *const inicio = out.buffer.data();
		std::size_t usados = out.used;
		for (const carro &k : b.carros) {
			std::memcpy(inicio + usados, &k, registro);
			inicio[usados + k.tamanho] = '\n';
			const std::size_t abaixo = k.consumo < media ? 1 : 0;
			usados += abaixo * (k.tamanho + std::size_t{1});
		}
		out.used = usados;
		return;
	}
	for (const carro &k : b.carros) {
		if (k.consumo < media) {
			escreve_identificador(out, k);
		}
	}
}

void encerra_bloco(bloco &b)
{
	if (b.carros.capacity() > carros_mantidos)
		b.carros = std::vector<carro>();
	else
		b.carros.clear();
	b.cgeral = 0;
}

} // namespace

void fuel_economy_report(line_reader &in, output_writer &out)
{
	bloco b;
	std::string_view linha;
	while (read_line(in, linha, newline::drop) && !linha.starts_with('0')) {
		// The tables grow with the car lines that come, whatever the count
		// promises; a count of 0 or less reads no car line.
		const int q = atoi_view(linha);
		for (int c = 0; c < q; ++c) {
			// As many car lines as come in the common shape straight from
			// the reader's buffer, then one line its own way.
			c += static_cast<int>(adiciona_carros_rapidos(b, in, static_cast<std::size_t>(q - c)));
			if (c == q || !read_line(in, linha, newline::drop))
				break;
			adiciona_carro(b, linha);
		}
		if (in.error != 0)
			return;
		exibe_abaixo_da_media(b, out);
		encerra_bloco(b);
	}
}

void fuel_economy_report_simples(line_reader &in, output_writer &out)
{
	std::string_view linha;
	while (read_line(in, linha, newline::drop) && !linha.starts_with('0')) {
		std::vector<float> consumos;
		std::vector<std::string> guardados;
		float soma = 0;
		const int q = atoi_view(linha);
		for (int c = 0; c < q && read_line(in, linha, newline::drop); ++c) {
			if (std::isnan(soma))
				continue;
			const float consumo = consumo_simples(linha);
			soma += consumo;
			guardados.emplace_back(linha.substr(0, tamanho_identificador));
			consumos.push_back(consumo);
			if (std::isnan(soma)) {
				guardados.clear();
				consumos.clear();
			}
		}
		if (in.error != 0)
			return;
		if (consumos.empty())
			continue;
		const float media = soma / static_cast<float>(consumos.size());
		for (std::size_t k = 0; k < consumos.size(); ++k) {
			if (consumos[k] < media) {
				write_text(out, guardados[k]);
				write_char(out, '\n');
			}
		}
	}
}
