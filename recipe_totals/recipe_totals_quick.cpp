// The quick way of recipe_totals: whole lines taken straight from the
// reader's buffer, 64 bytes at a time, by the masks of their bytes.
//
//  1. walk_windows hands over each window, beginning at a line's first
//     byte, with its masks and the newlines of its whole lines.
//  2. The window ends before the first line holding a byte other than
//     digits, blanks, signs, points and a CR before the newline: that line
//     goes to the plain line function, and the next window begins after it.
//  3. Where a count is due, the line is a count line: the terminating line
//     ends the window; any other opens a block of as many orders as its
//     number, read as atoi reads it.
//  4. The order lines of the block in the window are read together: each
//     line's first space cuts it into its corn and its coconut field, a
//     field's figure begins after its blanks and its sign, and each figure
//     is read from the word at its first digit, up to eight digits a word.
//  5. At the end of a block the report kept from the last one is brought up
//     to date: mostly only the last four digits of each number change.
//
// A window worked through (bit i of a mask is byte i, _ a space, > a tab):
//   bytes         2 \n - 3 _ + 4 1 \n > 5 \n
//   newline       0  1 0 0 0 0 0 0  1 0 0  1
//   line starts   1  0 1 0 0 0 0 0  0 1 0  0   "2" is the count line
//   cuts          0  1 0 0 1 0 0 0  0 0 0  1   each line's first space or newline
//   figure starts 1  0 0 1 0 0 1 0  0 0 1  0   after the tabs and the sign
//   coconut       0  0 0 0 0 0 1 0  0 0 0  0   after a space
//   negative      0  0 0 1 0 0 0 0  0 0 0  0   after a '-'
// and the orders add -3 + 5 corn batches and 41 coconut batches.

#include "recipe_totals.h"

#include "byte_scan.h"
#include "digit_words.h"
#include "line_reader.h"
#include "little_endian.h"
#include "numbers.h"
#include "output_writer.h"
#include "structure_scan.h"
#include "window_walk.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace {

// The bits up to the highest set bit of `bits`, which is not 0.
std::uint64_t up_to_last(std::uint64_t bits)
{
	return ~std::uint64_t{0} >> std::countl_zero(bits);
}

// For each bit of `starts`, the first bit from it on that is not in
// `skipped`: a 1 added at the start of a run carries over it. No run of
// `skipped` may hold two bits of `starts`.
std::uint64_t first_after(std::uint64_t skipped, std::uint64_t starts)
{
	return (skipped + starts) & ~skipped;
}

// The runs of `bits` that begin at a bit of `starts`.
std::uint64_t runs_from(std::uint64_t bits, std::uint64_t starts)
{
	return bits & ((bits + (bits & starts)) ^ bits);
}

// The magnitude that atoi gives the figure of `largura` digits at `p`, a
// '-' before it when `negativa`, saturated where int ends.
std::uint64_t figura(const char *p, unsigned largura, bool negativa)
{
	using digit_words::first_digits_value;
	if (largura <= 8)
		return first_digits_value(load_le64(p), largura);
	if (largura > 16) {
		const std::int64_t valor = atoi_view({p - negativa, largura + negativa});
		return static_cast<std::uint64_t>(negativa ? -valor : valor);
	}
	const std::uint64_t valor = first_digits_value(load_le64(p), largura - 8) * 100000000 +
	                            first_digits_value(load_le64(p + largura - 8), 8);
	return std::min(valor, std::uint64_t{INT_MAX} + negativa);
}

// A window's masks as its lines are read.
struct janela_lida {
	std::uint64_t quebras;      // the newlines of its whole lines before the first refused
	std::uint64_t brancos;      // spaces and tabs
	std::uint64_t sinais;       // '+' and '-'
	std::uint64_t negativos;    // the first digits of figures after a '-'
	std::uint64_t comecos;      // the first digit of each order line's figures
	std::uint64_t fins;         // their last digits
	std::uint64_t cocos;        // the first digits of coconut figures
};

// The figures of the order lines: where each line is cut (its first space,
// or its newline), where its corn figure begins past the line's tabs and
// its coconut figure past the blanks after the cut, each past a sign.
void acha_figuras(janela_lida &j, const structure_masks &m, std::uint64_t tabs)
{
	const std::uint64_t inicios = (j.quebras << 1 | 1) & up_to_last(j.quebras);
	const std::uint64_t cortes = first_after(~(m.space | m.newline), inicios);
	const std::uint64_t milho = first_after(tabs, inicios);
	const std::uint64_t coco = first_after(j.brancos, (cortes & m.space) << 1);
	const auto apos_o_sinal = [&](std::uint64_t campo) { return ((campo & ~j.sinais) | (campo & j.sinais) << 1) & m.digit; };
	j.cocos = apos_o_sinal(coco);
	j.comecos = apos_o_sinal(milho) | j.cocos;
	j.negativos = ((milho | coco) & m.minus) << 1 & j.comecos;
	const std::uint64_t algarismos = runs_from(m.digit, j.comecos);
	j.fins = algarismos & ~(algarismos >> 1);
}

janela_lida le_janela(const char *janela, const structure_masks &m, std::uint64_t quebras)
{
	janela_lida j{};
	const std::uint64_t tabs = byte_matches_64(janela, '\t');
	j.brancos = m.space | tabs;
	j.sinais = m.minus | byte_matches_64(janela, '+');
	const std::uint64_t lidos = m.digit | j.brancos | j.sinais | m.point | m.newline | (m.carriage_return & m.newline >> 1);
	const std::uint64_t estranhos = ~lidos & up_to_last(quebras);
	j.quebras = estranhos == 0 ? quebras : quebras & ((std::uint64_t{1} << std::countr_zero(estranhos)) - 1);
	if (j.quebras != 0)
		acha_figuras(j, m, tabs);
	return j;
}

// Adds the figures of the order lines within `trecho`.
void soma_figuras(pedidos &p, const char *janela, const janela_lida &j, std::uint64_t trecho)
{
	std::uint64_t somas[4] = {}; // corn and coconut, each positive and negative
	for (std::uint64_t resto = j.comecos & trecho, fins = j.fins & trecho; resto != 0; resto &= resto - 1, fins &= fins - 1) {
		const auto bit = static_cast<unsigned>(std::countr_zero(resto));
		const auto largura = static_cast<unsigned>(std::countr_zero(fins)) + 1 - bit;
		const auto tipo = static_cast<std::size_t>((j.negativos >> bit & 1) | (j.cocos >> bit & 1) << 1);
		somas[tipo] += figura(janela + bit, largura, (tipo & 1) != 0);
	}
	p.lotes_milho += somas[0] - somas[1];
	p.lotes_coco += somas[2] - somas[3];
}

// The count line from byte `inicio` to its newline at `fim`, as atoi reads it.
int contagem(const char *janela, const janela_lida &j, unsigned inicio, unsigned fim, const structure_masks &m)
{
	const unsigned sinal = inicio + static_cast<unsigned>(std::countr_zero(~(j.brancos >> inicio)));
	const unsigned primeiro = sinal + static_cast<unsigned>(j.sinais >> sinal & 1);
	const auto largura = static_cast<unsigned>(std::countr_zero(~(m.digit >> primeiro)));
	if (largura == 0)
		return 0;
	if (largura > 16)
		return atoi_view({janela + inicio, fim - inicio});
	const bool negativa = (m.minus >> sinal & 1) != 0;
	const std::uint64_t magnitude = figura(janela + primeiro, largura, negativa);
	return static_cast<int>(negativa ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude));
}

// "0000" to "9999" as words of their digits, the first in the low byte;
// room up to a power of two, so that any index masked into it is safe.
constexpr auto quatro_digitos = [] {
	std::array<std::uint32_t, 16384> palavras{};
	for (std::uint32_t i = 0; i < 10000; ++i)
		for (std::uint32_t resto = i, byte = 4; byte-- > 0; resto /= 10)
			palavras[i] |= ('0' + resto % 10) << (8 * byte);
	return palavras;
}();

static_assert([] {
	std::size_t tamanho = 0;
	for (int linha = 0; linha < linhas; ++linha)
		tamanho += ing[linha].size() + 1 + integer_characters + med[linha].size() + 1;
	return tamanho;
}() <= relatorio{}.texto.size());

// The eight bytes that end a number hold no digit of another: the first
// row's name, and the text from one number to the next, are long enough.
static_assert([] {
	bool afastados = ing[0].size() + 2 >= 8;
	for (int linha = 1; linha < linhas; ++linha)
		afastados &= med[linha - 1].size() + 1 + ing[linha].size() + 2 >= 8;
	return afastados;
}());

std::uint64_t magnitude(std::int64_t valor)
{
	return valor < 0 ? 0 - static_cast<std::uint64_t>(valor) : static_cast<std::uint64_t>(valor);
}

// The range of values of a row that keep all but its last four digits:
// those past four digits, or the count of digits of a shorter number, and
// its sign.
void guarda_lugar(relatorio &r, int linha, std::int64_t valor)
{
	const std::uint64_t m = magnitude(valor);
	const auto digitos = static_cast<unsigned>(decimal_digits(m));
	const std::uint64_t base = digitos > 4 ? m - m % 10000 : 0;
	const std::uint64_t menor = std::max(digitos > 4 ? base : digit_thresholds[digitos - 1], std::uint64_t{valor < 0});
	const std::uint64_t maior = std::min(digitos > 4 ? base + 9999 : digit_thresholds[digitos] - 1, magnitude(INT64_MIN) - (valor >= 0));
	r.menores[linha] = valor < 0 ? 0 - maior : menor;
	r.faixas[linha] = maior - menor;
	r.bases[linha] = base;
	r.mascaras[linha] = ~std::uint64_t{0} << (8 * (8 - std::min(digitos, 4u)));
}

// The report put together again.
[[gnu::noinline]] void monta_relatorio(relatorio &r, const pedidos &p)
{
	char *para = r.texto.data();
	for (int linha = 0; linha < linhas; ++linha) {
		const std::int64_t valor = valor_exibido(p, linha);
		para = std::copy(ing[linha].begin(), ing[linha].end(), para);
		*para++ = ' ';
		para = format_integer(para, valor);
		r.fins[linha] = static_cast<std::uint16_t>(para - r.texto.data());
		guarda_lugar(r, linha, valor);
		para = std::copy(med[linha].begin(), med[linha].end(), para);
		*para++ = '\n';
	}
	r.tamanho = static_cast<std::size_t>(para - r.texto.data());
	for (int linha = 0; linha < linhas; ++linha)
		r.prefixos[linha] = load_le64(r.texto.data() + r.fins[linha] - 8) & ~r.mascaras[linha];
}

// Each number's last four digits written over the old, where every number
// stays in its range: false, with some bytes of the text spoilt, where one
// leaves it. `pequenos`: both sums below 2^22, so that every total is below
// 2^32 and not negative, and t * 274877907 >> 38 is t / 1000.
template <bool pequenos>
bool atualiza_numeros(relatorio &r, const pedidos &p)
{
	bool fora = false;
#pragma GCC unroll 9
	for (int linha = 0; linha < linhas; ++linha) {
		std::uint64_t valor;
		if constexpr (pequenos) {
			const std::uint64_t total = qr[linha][0] * p.lotes_milho + qr[linha][1] * p.lotes_coco;
			valor = med[linha].empty() ? total : total * 274877907 >> 38;
		} else {
			valor = static_cast<std::uint64_t>(valor_exibido(p, linha));
		}
		fora |= valor - r.menores[linha] > r.faixas[linha];
		const std::uint64_t quatro = quatro_digitos[(magnitude(static_cast<std::int64_t>(valor)) - r.bases[linha]) & 16383];
		store_le64(r.texto.data() + r.fins[linha] - 8, (quatro << 32 & r.mascaras[linha]) | r.prefixos[linha]);
	}
	return !fora;
}

// The state of the reading between lines.
struct leitura {
	pedidos p;
	relatorio r;
	int restantes = 0; // order lines of the block still to come; 0 where a count line is due
};

// One line the plain way; false at the terminating line.
[[gnu::noinline]] bool toma_linha(leitura &l, output_writer &out, std::string_view linha)
{
	if (l.restantes == 0) {
		if (linha.starts_with('0'))
			return false;
		l.restantes = std::max(atoi_view(linha), 0);
	} else {
		adiciona_pedido_plain(l.p, linha);
		--l.restantes;
	}
	if (l.restantes == 0)
		exibe_relatorio_quick(l.r, l.p, out);
	return true;
}

// The whole lines of a window up to the first refused or the terminating
// line: the bytes taken.
std::size_t toma_janela(leitura &l, output_writer &out, const char *janela, const structure_masks &m, std::uint64_t quebras)
{
	const janela_lida j = le_janela(janela, m, quebras);
	unsigned inicio = 0; // the first byte not taken
	for (std::uint64_t resto = j.quebras; resto != 0;) {
		if (l.restantes == 0) {
			if (janela[inicio] == '0')
				break;
			const auto fim = static_cast<unsigned>(std::countr_zero(resto));
			l.restantes = std::max(contagem(janela, j, inicio, fim, m), 0);
			resto &= resto - 1;
			inicio = fim + 1;
		} else {
			// The block's order lines in the window: the first `restantes` lines.
			std::uint64_t alem = resto;
			int tomadas = 0;
			if (l.restantes >= static_cast<int>(structure_width)) {
				tomadas = std::popcount(alem);
				alem = 0;
			}
			for (; alem != 0 && tomadas < l.restantes; ++tomadas)
				alem &= alem - 1;
			const std::uint64_t pedidos_aqui = resto ^ alem;
			soma_figuras(l.p, janela, j, up_to_last(pedidos_aqui) & ~std::uint64_t{0} << inicio);
			l.restantes -= tomadas;
			resto = alem;
			inicio = structure_width - static_cast<unsigned>(std::countl_zero(pedidos_aqui));
		}
		if (l.restantes == 0)
			exibe_relatorio_quick(l.r, l.p, out);
	}
	return inicio;
}

} // namespace

std::size_t adiciona_pedidos_quick(pedidos &p, const char *janela, const structure_masks &m, std::uint64_t quebras)
{
	const janela_lida j = le_janela(janela, m, quebras);
	if (j.quebras == 0)
		return 0;
	soma_figuras(p, janela, j, up_to_last(j.quebras));
	return structure_width - static_cast<unsigned>(std::countl_zero(j.quebras));
}

void exibe_relatorio_quick(relatorio &r, const pedidos &p, output_writer &out)
{
	const bool pequenos = (p.lotes_milho | p.lotes_coco) < std::uint64_t{1} << 22;
	if (r.tamanho == 0 || !(pequenos ? atualiza_numeros<true>(r, p) : atualiza_numeros<false>(r, p)))
		monta_relatorio(r, p);
	write_text(out, std::string_view(r.texto.data(), r.tamanho));
}

void recipe_totals_quick(line_reader &in, output_writer &out)
{
	leitura l;
	const bool terminou = walk_windows(
		in, newline::drop,
		[&](const char *janela, const structure_masks &m, std::uint64_t quebras) { return toma_janela(l, out, janela, m, quebras); },
		[&](std::string_view linha) { return toma_linha(l, out, linha); });
	if (!terminou && l.restantes > 0 && in.error == 0)
		exibe_relatorio_quick(l.r, l.p, out);
}
