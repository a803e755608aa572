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

// The magnitude that atoi gives the figure of 9 digits or more at `p`, a
// '-' before it when `negativa`, saturated where int ends.
[[gnu::noinline]] std::uint64_t figura_longa(const char *p, unsigned largura, bool negativa)
{
	using digit_words::first_digits_value;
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
	std::uint64_t longos;       // the first digits of figures of five digits or more
	std::uint64_t digitos;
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
	const std::uint64_t dois = m.digit & m.digit >> 1, quatro = dois & dois >> 2;
	j.longos = j.comecos & quatro & m.digit >> 4;
	j.digitos = m.digit;
}

// The masks of the window's lines from byte `inicio` on.
janela_lida le_janela(const char *janela, const structure_masks &m, std::uint64_t quebras, unsigned inicio)
{
	janela_lida j{};
	const std::uint64_t tabs = byte_matches_64(janela, '\t');
	j.brancos = m.space | tabs;
	j.sinais = m.minus | byte_matches_64(janela, '+');
	const std::uint64_t lidos = m.digit | j.brancos | j.sinais | m.point | m.newline | (m.carriage_return & m.newline >> 1);
	const std::uint64_t estranhos = ~lidos & up_to_last(quebras) & ~std::uint64_t{0} << inicio;
	j.quebras = estranhos == 0 ? quebras : quebras & ((std::uint64_t{1} << std::countr_zero(estranhos)) - 1);
	if (j.quebras != 0)
		acha_figuras(j, m, tabs);
	return j;
}

// The figures of at most four digits that begin at the bits of `comecos`
// and end at those of `fins`, taken from the lowest.
struct curtas {
	std::uint64_t comecos, fins;
};

curtas curtas_de(const janela_lida &j, std::uint64_t comecos)
{
	const std::uint64_t algarismos = j.digitos & ((j.digitos + comecos) ^ j.digitos); // a 1 added at a run's start carries over it
	return {comecos, algarismos & ~(algarismos >> 1)};
}

// The digits of the lowest figure of `c`, less '0', moved up to end in
// byte 3 of the word, and that figure taken off.
std::uint64_t proxima(const char *janela, curtas &c)
{
	const auto comeco = static_cast<unsigned>(std::countr_zero(c.comecos));
	const auto fim = static_cast<unsigned>(std::countr_zero(c.fins));
	c.comecos &= c.comecos - 1;
	c.fins &= c.fins - 1;
	return ((load_le64(janela + comeco) ^ digit_words::zero_digits) << (24 - 8 * (fim - comeco))) & 0xffffffff;
}

// Two words of four digits side by side as their two values.
std::uint64_t valores_das_metades(std::uint64_t v)
{
	v = (v * 10 + (v >> 8)) & 0x00ff00ff00ff00ff;
	return (v * (1 + (100 << 16)) >> 16) & 0x0000ffff0000ffff;
}

// The figures of `figuras`, four digits at most and not negative, corn and
// coconut read in pairs: a word of each side by side, their values summed
// in the 32-bit halves of one word.
void soma_curtas(pedidos &p, const char *janela, const janela_lida &j, std::uint64_t figuras)
{
	curtas milhos = curtas_de(j, figuras & ~j.cocos), cocos = curtas_de(j, figuras & j.cocos);
	std::uint64_t metades = 0;
	while ((milhos.comecos != 0) & (cocos.comecos != 0))
		metades += valores_das_metades(proxima(janela, milhos) | proxima(janela, cocos) << 32);
	while (milhos.comecos != 0)
		metades += valores_das_metades(proxima(janela, milhos));
	while (cocos.comecos != 0)
		metades += valores_das_metades(proxima(janela, cocos) << 32);
	p.lotes_milho += metades & 0xffffffff;
	p.lotes_coco += metades >> 32;
}

// The magnitudes of the figures of `figuras`.
std::uint64_t soma(const char *janela, const janela_lida &j, std::uint64_t figuras, bool negativas)
{
	std::uint64_t total = 0;
	for (; figuras != 0; figuras &= figuras - 1) {
		const auto bit = static_cast<unsigned>(std::countr_zero(figuras));
		const auto largura = static_cast<unsigned>(std::countr_zero(~(j.digitos >> bit)));
		total += largura <= 8 ? digit_words::first_digits_value(load_le64(janela + bit), largura)
		                      : figura_longa(janela + bit, largura, negativas);
	}
	return total;
}

// Adds the figures of the order lines within `trecho`.
void soma_figuras(pedidos &p, const char *janela, const janela_lida &j, std::uint64_t trecho)
{
	const std::uint64_t figuras = j.comecos & trecho;
	const std::uint64_t curtas = figuras & ~(j.longos | j.negativos);
	soma_curtas(p, janela, j, curtas);
	const std::uint64_t outras = figuras ^ curtas;
	if (outras == 0)
		return;
	const std::uint64_t milhos = outras & ~j.cocos, cocos = outras & j.cocos;
	p.lotes_milho += soma(janela, j, milhos & ~j.negativos, false) - soma(janela, j, milhos & j.negativos, true);
	p.lotes_coco += soma(janela, j, cocos & ~j.negativos, false) - soma(janela, j, cocos & j.negativos, true);
}

// The magnitude of the figure of digits at bit `primeiro`, a '-' before it
// when `negativa`, as atoi reads it.
std::uint64_t numero(const char *janela, const structure_masks &m, unsigned primeiro, bool negativa)
{
	const auto largura = static_cast<unsigned>(std::countr_zero(~(m.digit >> primeiro)));
	if (largura <= 1)
		return largura == 0 ? 0 : static_cast<unsigned char>(janela[primeiro]) - unsigned{'0'};
	return largura <= 8 ? digit_words::first_digits_value(load_le64(janela + primeiro), largura)
	                    : figura_longa(janela + primeiro, largura, negativa);
}

// The count line from byte `inicio`, which begins with blanks or a sign.
int contagem(const char *janela, const janela_lida &j, unsigned inicio, const structure_masks &m)
{
	const unsigned sinal = inicio + static_cast<unsigned>(std::countr_zero(~(j.brancos >> inicio)));
	const bool negativa = (m.minus >> sinal & 1) != 0;
	const std::uint64_t magnitude = numero(janela, m, sinal + static_cast<unsigned>(j.sinais >> sinal & 1), negativa);
	return static_cast<int>(negativa ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude));
}

// The order line from byte `inicio`, when it is a digit, a space, a digit
// and LF: false and nothing added for any other.
bool pedido_de_um_digito(pedidos &p, const char *janela, const structure_masks &m, unsigned inicio)
{
	if (((m.newline >> inicio & 0xf) != 0x8) | ((m.space >> inicio & 0xf) != 0x2) | ((m.digit >> inicio & 0xf) != 0x5))
		return false;
	const std::uint32_t linha = load_le32(janela + inicio);
	p.lotes_milho += linha & 0x0f;
	p.lotes_coco += linha >> 16 & 0x0f;
	return true;
}

// Bits 0 + r, passo + r, 2 * passo + r and so on.
constexpr std::uint64_t a_cada(unsigned passo, unsigned r)
{
	std::uint64_t bits = 0;
	for (unsigned i = r; i < 64; i += passo)
		bits |= std::uint64_t{1} << i;
	return bits;
}

// The order lines of `trecho`, from byte `inicio`, when each is a digit, a
// space and a digit, ending in LF (passo 4) or CR LF (passo 5): their
// digits summed in the byte lanes of one word for each recipe, a mask of
// each word's lanes for each word of the cycle of lines. False and nothing
// added for any other.
template <unsigned passo>
bool soma_de_um_digito(pedidos &p, const char *janela, const structure_masks &m, unsigned inicio, std::uint64_t trecho)
{
	static constexpr std::size_t ciclo = passo % 2 == 0 ? 1 : passo; // words
	static constexpr auto lanes = [](unsigned r) {
		std::array<std::uint64_t, ciclo> mascaras{};
		for (unsigned i = 0; i < 8 * ciclo; ++i)
			mascaras[i / 8] |= std::uint64_t{i % passo == r ? 0x0fu : 0} << (8 * (i % 8));
		return mascaras;
	};
	static constexpr auto milhos = lanes(0), cocos = lanes(2);
	const std::uint64_t linhas = trecho >> inicio;
	const auto confere = [&](std::uint64_t mascara, std::uint64_t esperada) { return ((mascara >> inicio) ^ esperada) & linhas; };
	if ((confere(m.newline, a_cada(passo, passo - 1)) | confere(m.space, a_cada(passo, 1)) |
	     confere(m.digit, a_cada(passo, 0) | a_cada(passo, 2)) | confere(m.carriage_return, passo == 5 ? a_cada(5, 3) : 0)) != 0)
		return false;
	const char *const de = janela + inicio;
	const auto bytes = static_cast<unsigned>(std::bit_width(linhas));
	std::uint64_t milho = 0, coco = 0;
	for (unsigned i = 0; i < bytes; i += 8) {
		const std::uint64_t palavra = load_le64(de + i) & (bytes - i >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << 8 * (bytes - i)) - 1);
		milho += palavra & milhos[i / 8 % ciclo];
		coco += palavra & cocos[i / 8 % ciclo];
	}
	// At most 16 digits of 9 in all: the lanes added up in the top one.
	p.lotes_milho += milho * digit_words::each_byte >> 56;
	p.lotes_coco += coco * digit_words::each_byte >> 56;
	return true;
}

// "0000" to "9999" in the top four bytes of words, the first digit lowest;
// room up to a power of two, so that any index masked into it is safe.
constexpr auto quatro_digitos = [] {
	std::array<std::uint64_t, 16384> palavras{};
	for (std::uint64_t i = 0; i < 10000; ++i)
		for (std::uint64_t resto = i, byte = 8; byte-- > 4; resto /= 10)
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

// The values of a row that keep its number's length and sign; and of
// those, the values that keep all but its last four digits.
void guarda_lugar(relatorio &r, int linha, std::int64_t valor)
{
	const std::uint64_t m = magnitude(valor);
	const auto digitos = static_cast<unsigned>(decimal_digits(m));
	const std::uint64_t menor = std::max(digit_thresholds[digitos - 1], std::uint64_t{valor < 0});
	const std::uint64_t maior = std::min(digit_thresholds[digitos] - 1, magnitude(INT64_MIN) - (valor >= 0));
	r.menores[linha] = valor < 0 ? 0 - maior : menor;
	r.faixas[linha] = maior - menor;
	r.seus[linha] = ~std::uint64_t{0} << (8 * (7 - (digitos - 1) % 8));
	const std::uint64_t base = digitos > 4 ? m - m % 10000 : 0;
	const std::uint64_t menor_final = std::max(menor, base), maior_final = std::min(maior, base + 9999);
	r.menores_finais[linha] = valor < 0 ? 0 - maior_final : menor_final;
	r.faixas_finais[linha] = maior_final - menor_final;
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

// The digits of a number of the length of the row's, written over the
// old a word of eight at a time from its end.
void escreve_numero(relatorio &r, int linha, std::uint64_t m)
{
	char *para = r.texto.data() + r.fins[linha] - 8;
	for (; m >= 100000000; para -= 8, m /= 100000000)
		store_le64(para, eight_digit_word(static_cast<std::uint32_t>(m % 100000000)));
	store_le64(para, (load_le64(para) & ~r.seus[linha]) | (eight_digit_word(static_cast<std::uint32_t>(m)) & r.seus[linha]));
}

// Each number's last four digits written over the old: the rows whose
// number left its range, and whose text is then spoilt, as bits; none
// looked for where `confere` is false. `pequenos`: both sums below 2^22, so
// that every total is below 2^32 and not negative, and t * 274877907 >> 38
// is t / 1000.
template <bool pequenos, bool confere>
unsigned atualiza_finais(relatorio &r, const pedidos &lidos)
{
	const pedidos p = lidos; // held apart from the text, which the stores might otherwise reach
	unsigned fora = 0;
#pragma GCC unroll 9
	for (int linha = 0; linha < linhas; ++linha) {
		std::uint64_t valor, m;
		if constexpr (pequenos) {
			const std::uint64_t total = qr[linha][0] * p.lotes_milho + qr[linha][1] * p.lotes_coco;
			valor = m = med[linha].empty() ? total : total * 274877907 >> 38;
		} else {
			valor = static_cast<std::uint64_t>(valor_exibido(p, linha));
			m = magnitude(valor_exibido(p, linha));
		}
		if constexpr (confere)
			fora |= unsigned{valor - r.menores_finais[linha] > r.faixas_finais[linha]} << linha;
		const std::uint64_t lugar = m - r.bases[linha]; // below 10,000 where the number stays in range
		const std::uint64_t quatro = quatro_digitos[confere ? lugar & 16383 : lugar];
		store_le64(r.texto.data() + r.fins[linha] - 8, (quatro & r.mascaras[linha]) | r.prefixos[linha]);
	}
	return fora;
}

// One more than the batches, corn and coconut together, that may be
// ordered or taken back from `p` on before a number could leave its range,
// which holds each now: a row's total moves by at most its larger quantity
// a batch.
[[gnu::noinline]] void guarda_folga(relatorio &r, const pedidos &p)
{
	std::uint64_t folga = ~std::uint64_t{0};
	for (int linha = 0; linha < linhas; ++linha) {
		const std::uint64_t total = qr[linha][0] * p.lotes_milho + qr[linha][1] * p.lotes_coco;
		const std::uint64_t unidade = med[linha].empty() ? 1 : 1000;
		const std::uint64_t abaixo = total - r.menores_finais[linha] * unidade;
		const std::uint64_t acima = (r.menores_finais[linha] + r.faixas_finais[linha] + 1) * unidade - 1 - total;
		folga = std::min(folga, std::min(abaixo, acima) / std::max(qr[linha][0], qr[linha][1]));
	}
	r.folga = folga + 1;
	r.lotes_vistos = p;
}

// The numbers of the rows of `fora` written whole where they keep their
// length, the report put together again where one does not.
[[gnu::noinline]] void refaz_numeros(relatorio &r, const pedidos &p, unsigned fora)
{
	for (; fora != 0; fora &= fora - 1) {
		const int linha = std::countr_zero(fora);
		const std::int64_t valor = valor_exibido(p, linha);
		if (static_cast<std::uint64_t>(valor) - r.menores[linha] > r.faixas[linha])
			return monta_relatorio(r, p);
		escreve_numero(r, linha, magnitude(valor));
		guarda_lugar(r, linha, valor);
		r.prefixos[linha] = load_le64(r.texto.data() + r.fins[linha] - 8) & ~r.mascaras[linha];
	}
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
	janela_lida j{};
	bool lida = false; // j made, on the first line that needs it
	unsigned inicio = 0; // the first byte not taken
	const auto le = [&](std::uint64_t &resto) {
		if (!lida)
			j = le_janela(janela, m, quebras, inicio);
		lida = true;
		resto &= j.quebras;
	};
	for (std::uint64_t resto = quebras; resto != 0;) {
		if (l.restantes == 0) {
			const char primeiro = janela[inicio];
			if (primeiro == '0')
				break;
			if (primeiro >= '1' && primeiro <= '9') { // atoi reads its digits, whatever follows them
				l.restantes = static_cast<int>(numero(janela, m, inicio, false));
			} else {
				le(resto);
				if (resto == 0)
					break;
				l.restantes = std::max(contagem(janela, j, inicio, m), 0);
			}
			const auto fim = static_cast<unsigned>(std::countr_zero(resto));
			resto &= resto - 1;
			inicio = fim + 1;
		} else if (l.restantes == 1 && pedido_de_um_digito(l.p, janela, m, inicio)) {
			l.restantes = 0; // a block's last order, often its only one
			resto &= resto - 1;
			inicio += 4;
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
			std::uint64_t pedidos_aqui = resto ^ alem;
			const std::uint64_t trecho = up_to_last(pedidos_aqui) & ~std::uint64_t{0} << inicio;
			if (!soma_de_um_digito<4>(l.p, janela, m, inicio, trecho) && !soma_de_um_digito<5>(l.p, janela, m, inicio, trecho)) {
				le(resto);
				if ((pedidos_aqui & j.quebras) != pedidos_aqui) { // a refused line among them
					pedidos_aqui &= j.quebras;
					alem = 0;
					tomadas = std::popcount(pedidos_aqui);
					if (pedidos_aqui == 0)
						break;
				}
				soma_figuras(l.p, janela, j, up_to_last(pedidos_aqui) & ~std::uint64_t{0} << inicio);
			}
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
	const janela_lida j = le_janela(janela, m, quebras, 0);
	if (j.quebras == 0)
		return 0;
	soma_figuras(p, janela, j, up_to_last(j.quebras));
	return structure_width - static_cast<unsigned>(std::countl_zero(j.quebras));
}

void exibe_relatorio_quick(relatorio &r, const pedidos &p, output_writer &out)
{
	const bool pequenos = (p.lotes_milho | p.lotes_coco) < std::uint64_t{1} << 22;
	const std::uint64_t milho = magnitude(static_cast<std::int64_t>(p.lotes_milho - r.lotes_vistos.lotes_milho));
	const std::uint64_t coco = magnitude(static_cast<std::int64_t>(p.lotes_coco - r.lotes_vistos.lotes_coco));
	if (pequenos && milho < r.folga && coco < r.folga - milho) {
		atualiza_finais<true, false>(r, p);
	} else {
		if (r.tamanho == 0)
			monta_relatorio(r, p);
		else if (const unsigned fora = pequenos ? atualiza_finais<true, true>(r, p) : atualiza_finais<false, true>(r, p); fora != 0)
			refaz_numeros(r, p, fora);
		if (pequenos)
			guarda_folga(r, p);
		else
			r.folga = 0;
	}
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
