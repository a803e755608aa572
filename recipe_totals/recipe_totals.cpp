#include "recipe_totals.h"

#include "digit_words.h"
#include "line_reader.h"
#include "little_endian.h"
#include "numbers.h"
#include "output_writer.h"
#include "strpos.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

constexpr int linhas = 9;

constexpr std::string_view ing[linhas] = {
	"Milho verde", "Oleo vegetal", "Acucar", "Fuba", "Ovos",
	"Farinha de trigo", "Coco ralado", "Fermento em po", "Leite de coco",
};

// Per batch of the corn recipe and of the coconut recipe: grams, millilitres
// or eggs.
constexpr std::int64_t qr[linhas][2] = {
	{200, 0}, {200, 120}, {250, 360}, {200, 0}, {4, 4},
	{15, 240}, {15, 100}, {5, 10}, {0, 200},
};

constexpr std::string_view med[linhas] = {"Kg", "L", "Kg", "Kg", "", "Kg", "Kg", "Kg", "L"};

constexpr char csplit[] = " ";

} // namespace

void adiciona_pedido(pedidos &p, std::string_view linha)
{
	const std::ptrdiff_t espaco = strpos(linha, csplit);
	std::string_view milho = linha;
	std::string_view coco;
	if (espaco >= 0) {
		const std::size_t corte = static_cast<std::size_t>(espaco);
		milho = std::string_view(linha.data(), corte);
		coco = std::string_view(linha.data() + corte + 1, linha.size() - corte - 1);
	}
	p.lotes_milho += static_cast<std::uint64_t>(std::int64_t{atoi_view(milho)});
	p.lotes_coco += static_cast<std::uint64_t>(std::int64_t{atoi_view(coco)});
}

bool adiciona_pedido_curto(pedidos &p, std::string_view linha)
{
	if (linha.size() != 3 || linha[1] != ' ')
		return false;
	const unsigned milho = static_cast<unsigned char>(linha[0]) - unsigned{'0'};
	const unsigned coco = static_cast<unsigned char>(linha[2]) - unsigned{'0'};
	if (milho > 9 || coco > 9)
		return false;
	p.lotes_milho += milho;
	p.lotes_coco += coco;
	return true;
}

// Each pair of order lines "d d\n" is one word: its spaces and newlines are
// checked against the shape at once, its four digits with the eight-digit
// check, and the digits are added in the word's byte lanes, corn in lanes 0
// and 4, coconut in lanes 2 and 6, which are emptied into the sums before
// they can overflow.
std::size_t adiciona_pedidos_curtos(pedidos &p, std::string_view bytes, std::size_t q)
{
	using namespace digit_words;
	constexpr std::size_t linha_curta = 4;
	constexpr std::uint64_t separadores = 0xff00ff00ff00ff00;
	constexpr std::uint64_t forma = 0x0a0020000a002000; // " " and "\n" after each digit
	constexpr int somas_por_vez = 16;                     // 16 * 9 fits a byte lane
	const std::size_t limite = std::min(q, bytes.size() / linha_curta);
	std::size_t tomadas = 0;
	bool na_forma = true;
	while (na_forma && tomadas + 2 <= limite) {
		std::uint64_t somas = 0;
		for (int k = 0; k < somas_por_vez && tomadas + 2 <= limite; ++k) {
			const std::uint64_t par = word_at(bytes.data() + tomadas * linha_curta);
			const std::uint64_t digitos = par & ~separadores;
			na_forma = (par & separadores) == forma && all_digits(digitos | (zero_digits & separadores));
			if (!na_forma)
				break;
			somas += digitos - (zero_digits & ~separadores);
			tomadas += 2;
		}
		p.lotes_milho += (somas & 0xff) + (somas >> 32 & 0xff);
		p.lotes_coco += (somas >> 16 & 0xff) + (somas >> 48 & 0xff);
	}
	if (tomadas < limite) {
		const std::string_view linha = bytes.substr(tomadas * linha_curta, linha_curta);
		if (linha[3] == '\n' && adiciona_pedido_curto(p, linha.substr(0, 3)))
			++tomadas;
	}
	return tomadas;
}

namespace {

// Bytes 0xff then as many 0x00: the eight bytes from 4 * (20 - q) + i mark
// which of the bytes i to i + 7 of a block's order lines belong to its q
// lines.
constexpr auto marcas_dos_pedidos = [] {
	std::array<unsigned char, 2 * 4 * pedidos_por_bloco_curto> marcas{};
	for (std::size_t i = 0; i < marcas.size() / 2; ++i)
		marcas[i] = 0xff;
	return marcas;
}();

// Each word of order lines, its bytes past the block's count taken as
// "0 0\n", is compared with "0 0\n0 0\n": every byte that differs must be
// a digit's, by at most 9, which is then that digit's value.
struct pedidos_conferidos {
	std::uint64_t somas = 0;       // the digits summed in their byte lanes
	std::uint64_t diferencas = 0;  // the differences, or-ed together
	std::uint64_t mais_seis = 0;   // the same, 6 added to each digit's
};

void confere_par(pedidos_conferidos &c, std::uint64_t par, std::uint64_t seus)
{
	constexpr std::uint64_t vazio = 0x0a3020300a302030; // "0 0\n0 0\n"
	const std::uint64_t diferenca = (par ^ vazio) & seus;
	c.somas += diferenca;
	c.diferencas |= diferenca;
	c.mais_seis |= diferenca + 0x0006000600060006;
}

bool na_forma(const pedidos_conferidos &c)
{
	// Nothing in the separators' lanes and at most 15 in the digits'; and
	// 6 more stays below 16, so at most 9.
	return ((c.diferencas & 0xfff0fff0fff0fff0) | (c.mais_seis & 0x0010001000100010)) == 0;
}

} // namespace

// The count is read with no branch on its length, and every block is
// checked as twenty order lines of which those past its count are taken as
// "0 0": no branch depends on how many orders a block holds, which in real
// input changes from one block to the next without a pattern to guess.
std::size_t adiciona_bloco_curto(pedidos &p, std::string_view bytes)
{
	if (bytes.size() + folga_bloco_curto < bloco_curto_maximo)
		return 0;
	const std::uint64_t cabeca = digit_words::word_at(bytes.data());
	const unsigned primeiro = static_cast<unsigned>(cabeca & 0xff) - unsigned{'1'};
	const unsigned segundo = static_cast<unsigned>(cabeca >> 8 & 0xff) - unsigned{'0'};
	const bool um_digito = segundo == unsigned{'\n'} - unsigned{'0'};
	const bool dois_digitos = (segundo <= 9) & ((cabeca >> 16 & 0xff) == '\n');
	const unsigned dois = um_digito ? 0 : 1;
	const std::size_t q = (primeiro + 1) * (1 + 9 * dois) + segundo * dois;
	const std::size_t linha_da_contagem = 2 + dois;
	if ((primeiro > 8) | !(um_digito | dois_digitos) | (q > pedidos_por_bloco_curto) ||
	    linha_da_contagem + 4 * q > bytes.size())
		return 0;
	const char *const pedidos_do_bloco = bytes.data() + linha_da_contagem;
	const unsigned char *const marcas = marcas_dos_pedidos.data() + 4 * (pedidos_por_bloco_curto - q);
	pedidos_conferidos c;
	for (std::size_t i = 0; i < 4 * pedidos_por_bloco_curto; i += 8) {
		const std::uint64_t seus = load_le64(reinterpret_cast<const char *>(marcas + i));
		confere_par(c, digit_words::word_at(pedidos_do_bloco + i), seus); // at most 10 * 9 a lane
	}
	if (!na_forma(c))
		return 0;
	const std::uint64_t somas = c.somas;
	p.lotes_milho += (somas & 0xff) + (somas >> 32 & 0xff);
	p.lotes_coco += (somas >> 16 & 0xff) + (somas >> 48 & 0xff);
	return linha_da_contagem + 4 * q;
}

namespace {

std::int64_t total(const pedidos &p, int linha)
{
	const std::uint64_t soma = static_cast<std::uint64_t>(qr[linha][0]) * p.lotes_milho +
	                           static_cast<std::uint64_t>(qr[linha][1]) * p.lotes_coco;
	return static_cast<std::int64_t>(soma);
}

// The report is put together in local memory and written at once, so that
// its nine numbers are worked out side by side rather than one after the
// other through the writer.
constexpr std::size_t tamanho_relatorio = [] {
	std::size_t tamanho = 0;
	for (int linha = 0; linha < linhas; ++linha)
		tamanho += ing[linha].size() + 1 + integer_characters + med[linha].size() + 1;
	return tamanho;
}();

char *poe_texto(char *para, std::string_view texto)
{
	std::memcpy(para, texto.data(), texto.size());
	return para + texto.size();
}

std::int64_t valor_exibido(const pedidos &p, int linha)
{
	return med[linha].empty() ? total(p, linha) : total(p, linha) / 1000;
}

// Puts the nine rows together from `para` on, noting where each number
// ends, and returns the end of the last row.
char *monta_relatorio(const pedidos &p, char *para, std::int64_t *valores, std::uint16_t *fins, const char *inicio)
{
	// Unrolled, each copy has a constant length and needs no call: a loop
	// that calls memcpy for every text takes a third longer.
#pragma GCC unroll 9
	for (int linha = 0; linha < linhas; ++linha) {
		para = poe_texto(para, ing[linha]);
		*para++ = ' ';
		valores[linha] = valor_exibido(p, linha);
		para = format_integer(para, valores[linha]);
		fins[linha] = static_cast<std::uint16_t>(para - inicio);
		para = poe_texto(para, med[linha]);
		*para++ = '\n';
	}
	return para;
}

static_assert(tamanho_relatorio <= relatorio{}.texto.size());

// The place of each number as it now stands.
void guarda_lugares(relatorio &r, const std::int64_t *valores)
{
	for (int linha = 0; linha < linhas; ++linha) {
		const std::size_t digitos = decimal_digits(static_cast<std::uint64_t>(valores[linha]));
		const bool cabe = valores[linha] >= 0 && digitos <= 8;
		r.menores[linha] = cabe ? digit_thresholds[digitos - 1] : 0;
		r.faixas[linha] = cabe ? digit_thresholds[digitos] - digit_thresholds[digitos - 1] : 0;
		r.seus[linha] = ~std::uint64_t{0} << (cabe ? 8 * (8 - digitos) : 0);
	}
}

std::string_view monta_de_novo(relatorio &r, const pedidos &p)
{
	std::int64_t valores[linhas];
	const char *fim = monta_relatorio(p, r.texto.data(), valores, r.fins.data(), r.texto.data());
	r.tamanho = static_cast<std::size_t>(fim - r.texto.data());
	guarda_lugares(r, valores);
	return std::string_view(r.texto.data(), r.tamanho);
}

// Each number's eight bytes ending where it ends lie within its row and the
// row before: the first row's text, and the text between one number and
// the next, hold at least eight bytes.
constexpr bool numeros_afastados = [] {
	if (ing[0].size() + 2 < 8)
		return false;
	for (int linha = 0; linha + 1 < linhas; ++linha)
		if (med[linha].size() + 1 + ing[linha + 1].size() + 1 < 8)
			return false;
	return true;
}();
static_assert(numeros_afastados, "the eight bytes that end a number hold no digit of another");

void exibe_relatorio(relatorio &r, const pedidos &p, output_writer &out)
{
	write_text(out, atualiza_relatorio(r, p));
}

} // namespace

namespace {

using quatro_u32 = std::uint32_t __attribute__((vector_size(16)));
using oito_u16 = std::uint16_t __attribute__((vector_size(16)));

} // namespace

// The steps of eight_digit_word in the lanes of a vector: each number's
// two halves of four digits side by side in 16-bit lanes, split into pairs
// and the pairs into digits by divisions that the compiler makes with
// multiplications, then the digits of each half put in memory order.
void quatro_palavras_de_digitos(const std::uint32_t *numeros, std::uint64_t *palavras)
{
	// Built from the four, not loaded from memory, since they are stored
	// one by one just before.
	const quatro_u32 n = {numeros[0], numeros[1], numeros[2], numeros[3]};
	const quatro_u32 alto = n / 10000;
	const oito_u16 metades = std::bit_cast<oito_u16>(alto | (n - alto * 10000) << 16);
	const oito_u16 centenas = metades / 100;
	const oito_u16 resto = metades - centenas * 100;
	const oito_u16 dezenas_c = centenas / 10;
	const oito_u16 dezenas_r = resto / 10;
	const oito_u16 pares_c = dezenas_c | (centenas - dezenas_c * 10) << 8;
	const oito_u16 pares_r = dezenas_r | (resto - dezenas_r * 10) << 8;
	const oito_u16 zeros = oito_u16{} + std::uint16_t{0x3030};
	const oito_u16 primeiros = __builtin_shufflevector(pares_c, pares_r, 0, 8, 1, 9, 2, 10, 3, 11) + zeros;
	const oito_u16 ultimos = __builtin_shufflevector(pares_c, pares_r, 4, 12, 5, 13, 6, 14, 7, 15) + zeros;
	std::memcpy(palavras, &primeiros, sizeof primeiros);
	std::memcpy(palavras + 2, &ultimos, sizeof ultimos);
}

std::string relatorio_completo(const pedidos &p)
{
	relatorio r;
	return std::string(monta_de_novo(r, p));
}

namespace {

// Rows that show the same number, as "Milho verde" and "Fuba" do, share
// its digits: each row's place among the distinct numbers.
constexpr auto numero_da_linha = [] {
	std::array<std::size_t, linhas> numero{};
	std::size_t distintos = 0;
	for (int linha = 0; linha < linhas; ++linha) {
		numero[linha] = distintos;
		for (int antes = 0; antes < linha; ++antes)
			if (qr[antes][0] == qr[linha][0] && qr[antes][1] == qr[linha][1] && med[antes] == med[linha]) {
				numero[linha] = numero[antes];
				break;
			}
		distintos += numero[linha] == distintos ? 1 : 0;
	}
	return numero;
}();

constexpr std::size_t numeros_distintos = *std::max_element(numero_da_linha.begin(), numero_da_linha.end()) + 1;
// Made four at a time.
constexpr std::size_t numeros_feitos = (numeros_distintos + 3) / 4 * 4;

} // namespace

// From one block to the next a total grows by a few kilograms or some
// dozens of eggs, so a number nearly always keeps its length: then each of
// the nine is written over the old in the text kept from the last report,
// as a word of eight digits of which only the number's own bytes are kept,
// with no branch to guess on whether it changed. Only when one changes its
// length is the report put together again.
std::string_view atualiza_relatorio(relatorio &r, const pedidos &p)
{
	if (r.tamanho == 0 || std::endian::native != std::endian::little)
		return monta_de_novo(r, p);
	std::uint64_t valores[linhas];
	bool no_lugar = true;
	for (int linha = 0; linha < linhas; ++linha) {
		valores[linha] = static_cast<std::uint64_t>(valor_exibido(p, linha));
		no_lugar &= valores[linha] - r.menores[linha] < r.faixas[linha];
	}
	if (!no_lugar)
		return monta_de_novo(r, p);
	std::uint32_t numeros[numeros_feitos] = {};
	for (int linha = 0; linha < linhas; ++linha)
		numeros[numero_da_linha[linha]] = static_cast<std::uint32_t>(valores[linha]);
	std::uint64_t palavras[numeros_feitos];
	for (std::size_t i = 0; i < numeros_feitos; i += 4)
		quatro_palavras_de_digitos(numeros + i, palavras + i);
	for (int linha = 0; linha < linhas; ++linha) {
		char *const inicio = r.texto.data() + r.fins[linha] - 8;
		const std::uint64_t seus = r.seus[linha];
		const std::uint64_t novo = (digit_words::word_at(inicio) & ~seus) | (palavras[numero_da_linha[linha]] & seus);
		std::memcpy(inicio, &novo, sizeof novo);
	}
	return std::string_view(r.texto.data(), r.tamanho);
}

void recipe_totals(line_reader &in, output_writer &out)
{
	static_assert(folga_bloco_curto <= line_padding, "the reader's padding is the room behind a block");
	pedidos p;
	relatorio r;
	std::string_view linha;
	for (;;) {
		// A block of the common shape straight from the reader's buffer, or
		// else one block line by line.
		const std::size_t bloco = adiciona_bloco_curto(p, unread_bytes(in));
		if (bloco > 0) {
			skip_unread(in, bloco);
			exibe_relatorio(r, p, out);
			continue;
		}
		if (!read_line(in, linha, newline::drop) || linha.starts_with('0'))
			return;
		const int q = atoi_view(linha);
		for (int i = 0; i < q;) {
			// As many order lines as come in the common shape straight from
			// the reader's buffer, then one line its own way.
			const std::size_t tomadas =
				adiciona_pedidos_curtos(p, unread_bytes(in), static_cast<std::size_t>(q - i));
			skip_unread(in, tomadas * 4);
			i += static_cast<int>(tomadas);
			if (i == q || !read_line(in, linha, newline::drop))
				break;
			if (!adiciona_pedido_curto(p, linha))
				adiciona_pedido(p, linha);
			++i;
		}
		if (in.error != 0)
			return;
		exibe_relatorio(r, p, out);
	}
}

void recipe_totals_simples(line_reader &in, output_writer &out)
{
	pedidos p;
	std::string_view linha;
	while (read_line(in, linha, newline::drop) && !linha.starts_with('0')) {
		const int q = atoi_view(linha);
		for (int i = 0; i < q && read_line(in, linha, newline::drop); ++i)
			adiciona_pedido(p, linha);
		if (in.error != 0)
			return;
		write_text(out, relatorio_completo(p));
	}
}
