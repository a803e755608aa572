#include "recipe_totals.h"

#include "decimal_reader.h"
#include "line_reader.h"
#include "line_walk.h"
#include "structure_scan.h"
#include "little_endian.h"
#include "output_writer.h"
#include "quick_ways.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::uint64_t zeros = 0x3030303030303030; // "00000000"
constexpr unsigned linhas_por_parcela = 255 / 9;

// The digits of a figure of up to 8 at `p`, less '0', moved up to end in
// the top byte lane (none for no digit: two shifts, neither of 64 bits). A
// byte after them may borrow from the byte after it, never from theirs, and
// all of those go out at the top.
std::uint64_t parcela(const char *p, unsigned largura)
{
	const unsigned metade = 4 * (8 - largura);
	return (load_le64(p) - zeros) << metade << metade;
}

// A figure of more than eight digits or with a '-', as read_integer reads
// it, or else its digits to the lanes.
void adiciona_figura(std::uint64_t &soma, std::uint64_t &lanes, const char *p, unsigned largura)
{
	if (largura > 8 || (largura > 0 && *p == '-'))
		soma += static_cast<std::uint64_t>(std::int64_t{read_integer(std::string_view(p, largura))});
	else
		lanes += parcela(p, largura);
}

// The lanes' sums, each at most 255 and worth ten times the next: pairs of
// lanes joined in 16-bit lanes, those in 32-bit lanes, then the two halves.
std::uint64_t valor_das_parcelas(std::uint64_t lanes)
{
	constexpr std::uint64_t bytes_pares = 0x00ff00ff00ff00ff;
	constexpr std::uint64_t metades_pares = 0x0000ffff0000ffff;
	const std::uint64_t pares = (lanes & bytes_pares) * 10 + (lanes >> 8 & bytes_pares);
	const std::uint64_t quatros = (pares & metades_pares) * 100 + (pares >> 16 & metades_pares);
	return (quatros & 0xffffffff) * 10000 + (quatros >> 32);
}

} // namespace

void esvazia_parcelas_quick(pedidos &p, parcelas_quick &parcelas)
{
	if (parcelas.linhas == 0)
		return;
	p.lotes_milho += valor_das_parcelas(parcelas.milho);
	p.lotes_coco += valor_das_parcelas(parcelas.coco);
	parcelas = {};
}

// The line's bytes before a CR at its end must be digits with at most one
// space among them, and maybe a '-' before the digits at the start of each
// field: then the corn field is the bytes before the space and the coconut
// field those after it, as atoi reads them, a CR after the last digit
// stopping atoi as it ends the digits.
bool adiciona_pedido_quick(pedidos &p, parcelas_quick &parcelas, std::string_view linha, const line_masks &m)
{
	if (!m.fits)
		return false;
	const auto n = static_cast<unsigned>(linha.size());
	const std::uint64_t bytes_da_linha = (std::uint64_t{1} << n) - 1;
	const std::uint64_t cr_final = m.masks.carriage_return & (bytes_da_linha ^ bytes_da_linha >> 1);
	const std::uint64_t corpo = bytes_da_linha ^ cr_final;
	const std::uint64_t espacos = m.masks.space & corpo;
	const std::uint64_t sinais = m.masks.minus & (1 | espacos << 1) & m.masks.digit >> 1;
	if (((m.masks.digit | espacos | sinais) & corpo) != corpo || (espacos & (espacos - 1)) != 0)
		return false;
	const unsigned largura = n - (cr_final != 0 ? 1 : 0);
	const auto milho = static_cast<unsigned>(std::countr_zero(espacos | (corpo + 1)));
	const unsigned coco = largura - std::min(milho + 1, largura);
	if (parcelas.linhas == linhas_por_parcela)
		esvazia_parcelas_quick(p, parcelas);
	++parcelas.linhas;
	adiciona_figura(p.lotes_milho, parcelas.milho, linha.data(), milho);
	adiciona_figura(p.lotes_coco, parcelas.coco, linha.data() + milho + 1, coco);
	return true;
}

namespace {

constexpr std::size_t tamanho_maximo = [] {
	std::size_t tamanho = 0;
	for (int linha = 0; linha < linhas; ++linha)
		tamanho += ing[linha].size() + 1 + integer_characters + med[linha].size() + 1;
	return tamanho;
}();
static_assert(tamanho_maximo <= relatorio{}.texto.size());

// The eight bytes that begin a number of up to eight digits, counted back
// from its end, lie within its row and the row before: the first row's
// text, and the text between one number and the next, hold at least eight
// bytes.
constexpr bool numeros_afastados = [] {
	if (ing[0].size() + 2 < 8)
		return false;
	for (int linha = 0; linha + 1 < linhas; ++linha)
		if (med[linha].size() + 1 + ing[linha + 1].size() + 1 < 8)
			return false;
	return true;
}();
static_assert(numeros_afastados, "the eight bytes that end a number hold no digit of another");

std::uint64_t magnitude(std::int64_t valor)
{
	return valor < 0 ? 0 - static_cast<std::uint64_t>(valor) : static_cast<std::uint64_t>(valor);
}

// Notes where the number of a row ends and the range of values whose text
// is as long, with or without a '-' as it has.
void guarda_lugar(relatorio &r, int linha, std::int64_t valor, const char *fim)
{
	const auto digitos = static_cast<unsigned>(decimal_digits(magnitude(valor)));
	const std::uint64_t menor = std::max(digit_thresholds[digitos - 1], std::uint64_t{valor < 0});
	const std::uint64_t maior = std::min(digit_thresholds[digitos] - 1, magnitude(INT64_MIN) - (valor < 0 ? 0 : 1));
	r.fins[linha] = static_cast<std::uint16_t>(fim - r.texto.data());
	r.menores[linha] = valor < 0 ? 0 - maior : menor;
	r.faixas[linha] = maior - menor;
	r.digitos[linha] = digitos;
	r.seus[linha] = ~std::uint64_t{0} << (8 * (7 - (digitos - 1) % 8));
	r.centenas[linha] = magnitude(valor) / 100;
}

void monta_relatorio(relatorio &r, const std::int64_t *valores)
{
	char *para = r.texto.data();
	for (int linha = 0; linha < linhas; ++linha) {
		para = std::copy(ing[linha].begin(), ing[linha].end(), para);
		*para++ = ' ';
		para = format_integer(para, valores[linha]);
		guarda_lugar(r, linha, valores[linha], para);
		para = std::copy(med[linha].begin(), med[linha].end(), para);
		*para++ = '\n';
	}
	r.tamanho = static_cast<std::size_t>(para - r.texto.data());
}

// Writes the digits of a number of the row's length over those that end at
// `fim`: only its last two when the others stay, which from one block to
// the next they nearly always do; else as words of eight from the last, the
// first word only over its own bytes.
void escreve_digitos(relatorio &r, int linha, std::uint64_t valor, char *fim)
{
	unsigned digitos = r.digitos[linha];
	const std::uint64_t centenas = valor / 100;
	if (centenas == r.centenas[linha] && digitos >= 2) {
		const auto &par = decimal_pairs[valor % 100];
		fim[-2] = par[0];
		fim[-1] = par[1];
		return;
	}
	r.centenas[linha] = centenas;
	for (; digitos > 8; digitos -= 8, fim -= 8, valor /= 100000000)
		store_le64(fim - 8, eight_digit_word(static_cast<std::uint32_t>(valor % 100000000)));
	const std::uint64_t seus = r.seus[linha];
	const std::uint64_t palavra = eight_digit_word(static_cast<std::uint32_t>(valor));
	store_le64(fim - 8, (load_le64(fim - 8) & ~seus) | (palavra & seus));
}

} // namespace

// From one block to the next a total grows by a few kilograms or some
// dozens of eggs, so a number nearly always keeps its length: then its
// digits are written over the old in the report kept from the last block.
// Only when one changes its length is the report put together again.
void exibe_relatorio_quick(relatorio &r, const pedidos &p, output_writer &out)
{
	std::int64_t valores[linhas];
	bool no_lugar = r.tamanho != 0;
	for (int linha = 0; linha < linhas; ++linha) {
		valores[linha] = valor_exibido(p, linha);
		no_lugar &= static_cast<std::uint64_t>(valores[linha]) - r.menores[linha] <= r.faixas[linha];
	}
	if (no_lugar) {
		for (int linha = 0; linha < linhas; ++linha)
			escreve_digitos(r, linha, magnitude(valores[linha]), r.texto.data() + r.fins[linha]);
	} else {
		monta_relatorio(r, valores);
	}
	write_text(out, std::string_view(r.texto.data(), r.tamanho));
}

namespace {

// The whole lines at the front of the reader's buffer, walked a stretch of
// structure_width bytes at a time, each stretch scanned once: `m` holds the
// masks of the stretch from `base`, `anterior` those of the one before it.
struct mascaras {
	std::uint64_t newline, carriage_return, space, point, minus, digit;
};

// Only these of the scan's masks are made: inline, the others go.
mascaras varre(const char *p)
{
	const structure_masks m = scan_structure(p);
	return {m.newline, m.carriage_return, m.space, m.point, m.minus, m.digit};
}

struct caminhada {
	const char *bytes;
	std::size_t tamanho;
	std::size_t inicio = 0; // the next line
	std::size_t base = 0;
	mascaras m{};
	mascaras anterior{};
};

caminhada caminha(std::string_view bytes)
{
	caminhada c{bytes.data(), bytes.size()};
	if (c.tamanho > 0)
		c.m = varre(c.bytes);
	return c;
}

void avanca(caminhada &c)
{
	c.anterior = c.m;
	c.base += structure_width;
	c.m = varre(c.bytes + c.base);
}

// The newlines of the stretch that end whole lines from bit `de` on.
std::uint64_t quebras_desde(const caminhada &c, unsigned de)
{
	const std::size_t resta = c.tamanho - c.base;
	const std::uint64_t dentro = resta >= structure_width ? ~std::uint64_t{0} : (std::uint64_t{1} << resta) - 1;
	return c.m.newline & dentro & (~std::uint64_t{0} << de);
}

// Where the line at c.inicio ends, its stretches scanned on the way: false
// when the bytes hold no whole line there.
bool fim_da_linha(caminhada &c, std::size_t &fim)
{
	if (c.inicio >= c.tamanho)
		return false;
	if (c.inicio - c.base >= structure_width)
		avanca(c);
	std::uint64_t quebras = quebras_desde(c, static_cast<unsigned>(c.inicio - c.base));
	while (quebras == 0) {
		if (c.base + structure_width >= c.tamanho)
			return false;
		avanca(c);
		quebras = quebras_desde(c, 0);
	}
	fim = c.base + static_cast<std::size_t>(std::countr_zero(quebras));
	return true;
}

// One order line, from c.inicio to its newline at `fim`: the one point
// where a line goes the quick way or the plain way.
void adiciona_linha(pedidos &p, parcelas_quick &parcelas, caminhada &c, std::size_t fim)
{
	const std::string_view linha(c.bytes + c.inicio, fim - c.inicio);
	line_masks lm{{}, linha.size() < structure_width};
	if (c.inicio >= c.base) {
		const auto d = static_cast<unsigned>(c.inicio - c.base);
		lm.masks = {0, c.m.carriage_return >> d, c.m.space >> d, 0, 0, c.m.minus >> d, c.m.digit >> d};
	} else if (lm.fits) {
		const auto d = static_cast<unsigned>(c.inicio + structure_width - c.base);
		const auto junta = [d](std::uint64_t a, std::uint64_t b) { return a >> d | b << (structure_width - d); };
		lm.masks = {0, junta(c.anterior.carriage_return, c.m.carriage_return), junta(c.anterior.space, c.m.space),
		            0, 0, junta(c.anterior.minus, c.m.minus), junta(c.anterior.digit, c.m.digit)};
	}
	if (!(quick_ways && adiciona_pedido_quick(p, parcelas, linha, lm)))
		adiciona_pedido_plain(p, linha);
	c.inicio = fim + 1;
}

// The digits of the runs that begin at a bit of `comecos`: a 1 added at
// the start of a run carries over it.
std::uint64_t corridas(std::uint64_t digitos, std::uint64_t comecos)
{
	return digitos & ((digitos + (digitos & comecos)) ^ digitos);
}

// The bits where a field of an order line begins: after a newline or the
// space, and bit 0, where a region begins only at the start of a line.
std::uint64_t campos(const mascaras &m)
{
	return m.newline << 1 | m.space << 1 | 1;
}

// The digits that atoi reads: the run at the start of a field, or after a
// '-' there. A run after a point is a figure's decimals, which it leaves.
std::uint64_t contados(const mascaras &m)
{
	return corridas(m.digit, campos(m) | (m.minus & campos(m)) << 1);
}

// Whether the bits `regiao` of the stretch, whole order lines, are all of
// the form read by place: digits, at most one space a line, a '-' only
// before the digits at the start of a field, points, a CR only before a
// newline, no figure of more than four digits: each place costs a pass over
// the stretch, and wider figures go line by line.
bool regiao_na_forma(const mascaras &m, std::uint64_t regiao)
{
	const std::uint64_t sinais = m.minus & campos(m) & m.digit >> 1;
	const std::uint64_t validos =
		m.digit | m.space | m.newline | m.point | sinais | (m.carriage_return & m.newline >> 1);
	// A 1 added after each space carries over the bytes that are neither
	// space nor newline and lands on the next that is: on a space, the
	// line has two. A line that ends in a space may carry one further,
	// which only sends an honest region line by line.
	const std::uint64_t apos_espacos = (~(m.space | m.newline) + (m.space << 1)) & m.space;
	const std::uint64_t c = contados(m);
	std::uint64_t longas = c & c >> 1;
	longas &= longas >> 2;
	longas &= c >> 4;
	return ((~validos | apos_espacos | longas) & regiao) == 0;
}

// Bytes 0xff where `bits`, eight of them, has a 1: each bit moved to its
// own byte, then every byte that is not 0 filled.
std::uint64_t bytes_dos_bits(unsigned bits)
{
	constexpr std::uint64_t cada_byte = 0x0101010101010101;
	const std::uint64_t y = (bits * cada_byte) & 0x8040201008040201;
	return (((y + 0x7f7f7f7f7f7f7f7f) | y) >> 7 & cada_byte) * 0xff;
}

// The sums of the digits at the bits `milho` and at the bits `coco` of the
// stretch from `p`: each word's digits, less '0', masked and added in byte
// lanes (at most 8 * 9 in each), then the lanes added up.
void soma_digitos(const char *p, std::uint64_t milho, std::uint64_t coco, std::uint64_t &soma_milho,
                  std::uint64_t &soma_coco)
{
	std::uint64_t lanes_milho = 0;
	std::uint64_t lanes_coco = 0;
	for (std::uint64_t todos = milho | coco; todos != 0;) {
		const unsigned palavra = static_cast<unsigned>(std::countr_zero(todos)) / 8 * 8;
		const std::uint64_t digitos = load_le64(p + palavra) ^ zeros;
		lanes_milho += digitos & bytes_dos_bits(static_cast<unsigned>(milho >> palavra & 0xff));
		lanes_coco += digitos & bytes_dos_bits(static_cast<unsigned>(coco >> palavra & 0xff));
		todos &= palavra == 56 ? 0 : ~std::uint64_t{0} << (palavra + 8);
	}
	const auto soma = [](std::uint64_t lanes) {
		constexpr std::uint64_t bytes_pares = 0x00ff00ff00ff00ff;
		const std::uint64_t pares = (lanes & bytes_pares) + (lanes >> 8 & bytes_pares);
		return (pares * 0x0001000100010001) >> 48;
	};
	soma_milho = soma(lanes_milho);
	soma_coco = soma(lanes_coco);
}

// The figures of the lines of `regiao`, read by place: a figure is
// coconut when its field follows the space, corn otherwise, negative after
// a '-'; a digit's place is how many digits follow it in its run.
void soma_regiao(pedidos &p, const caminhada &c, std::uint64_t regiao)
{
	const mascaras &m = c.m;
	const std::uint64_t lidos = contados(m) & regiao;
	const std::uint64_t coco = corridas(lidos, m.space << 1 | (m.minus & m.space << 1) << 1);
	const std::uint64_t negativos = corridas(lidos, m.minus << 1);
	const auto soma = [&](std::uint64_t casa, std::uint64_t peso) {
		std::uint64_t soma_milho = 0;
		std::uint64_t soma_coco = 0;
		soma_digitos(c.bytes + c.base, casa & ~coco, casa & coco, soma_milho, soma_coco);
		p.lotes_milho += peso * soma_milho;
		p.lotes_coco += peso * soma_coco;
	};
	std::uint64_t casa = lidos & ~(lidos >> 1);
	for (std::uint64_t peso = 1; casa != 0; peso *= 10, casa = lidos & casa >> 1) {
		soma(casa & ~negativos, peso);
		if ((casa & negativos) != 0)
			soma(casa & negativos, 0 - peso);
	}
}

// Up to `restantes` order lines from c.inicio: those whose newlines lie in
// the stretch where they begin at once, when all are of the lanes' form,
// or else one by one, and a line that crosses into the next stretch on its
// own. Returns how many were taken.
int adiciona_pedidos(pedidos &p, parcelas_quick &parcelas, caminhada &c, int restantes)
{
	if (c.inicio >= c.tamanho)
		return 0;
	if (c.inicio - c.base >= structure_width)
		avanca(c);
	const auto de = static_cast<unsigned>(c.inicio - c.base);
	std::uint64_t quebras = quebras_desde(c, de);
	if (quebras == 0) {
		std::size_t fim = 0;
		if (!fim_da_linha(c, fim))
			return 0;
		adiciona_linha(p, parcelas, c, fim);
		return 1;
	}
	int tomadas = 0;
	unsigned ultima = 0;
	for (std::uint64_t resto = quebras; resto != 0 && tomadas < restantes; resto &= resto - 1, ++tomadas)
		ultima = static_cast<unsigned>(std::countr_zero(resto));
	const std::uint64_t regiao = (~std::uint64_t{0} >> (63 - ultima)) & (~std::uint64_t{0} << de);
	if (quick_ways && regiao_na_forma(c.m, regiao)) {
		soma_regiao(p, c, regiao);
		c.inicio = c.base + ultima + 1;
		return tomadas;
	}
	quebras &= regiao;
	for (; quebras != 0; quebras &= quebras - 1)
		adiciona_linha(p, parcelas, c, c.base + static_cast<std::size_t>(std::countr_zero(quebras)));
	return tomadas;
}

// A block of the common shape: a count line of 1 to 20 and its order
// lines, each one digit, a space and one digit.
constexpr std::size_t pedidos_por_bloco = 20;
constexpr std::size_t bytes_lidos_do_bloco = 3 + 4 * pedidos_por_bloco;

// Bytes 0xff then as many 0x00: the eight from 4 * (20 - q) + i mark which
// of the bytes i to i + 7 of a block's order lines belong to its q lines.
constexpr auto marcas_dos_pedidos = [] {
	std::array<char, 2 * 4 * pedidos_por_bloco> marcas{};
	for (std::size_t i = 0; i < marcas.size() / 2; ++i)
		marcas[i] = static_cast<char>(0xff);
	return marcas;
}();

// Each word of order lines, its bytes past the block's count taken as
// "0 0\n", is compared with "0 0\n0 0\n": every byte that differs must be
// a digit's, by at most 9, which is then that digit's value.
struct pedidos_conferidos {
	std::uint64_t somas = 0;      // the digits summed in their byte lanes
	std::uint64_t diferencas = 0; // the differences, or-ed together
	std::uint64_t mais_seis = 0;  // the same, 6 added to each digit's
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

// The block of the common shape at `bytes`, all its lines whole among the
// `tamanho` bytes, taken at once: its size, or 0 and nothing added for any
// other. The count is read with no branch on its length, and every block
// is checked as twenty order lines of which those past its count are taken
// as "0 0": no branch depends on how many orders a block holds, which in
// real input changes from one block to the next without a pattern to guess.
[[gnu::noinline]] std::size_t adiciona_bloco_quick(pedidos &p, const char *bytes, std::size_t tamanho)
{
	if (tamanho + line_padding < bytes_lidos_do_bloco)
		return 0;
	const std::uint64_t cabeca = load_le64(bytes);
	const unsigned primeiro = static_cast<unsigned>(cabeca & 0xff) - unsigned{'1'};
	const unsigned segundo = static_cast<unsigned>(cabeca >> 8 & 0xff) - unsigned{'0'};
	const bool um_digito = segundo == unsigned{'\n'} - unsigned{'0'};
	const bool dois_digitos = (segundo <= 9) & ((cabeca >> 16 & 0xff) == '\n');
	const unsigned dois = um_digito ? 0 : 1;
	const std::size_t q = (primeiro + 1) * (1 + 9 * dois) + segundo * dois;
	const std::size_t linha_da_contagem = 2 + dois;
	if ((primeiro > 8) | !(um_digito | dois_digitos) | (q > pedidos_por_bloco) || linha_da_contagem + 4 * q > tamanho)
		return 0;
	const char *const pedidos_do_bloco = bytes + linha_da_contagem;
	const char *const marcas = marcas_dos_pedidos.data() + 4 * (pedidos_por_bloco - q);
	pedidos_conferidos c;
	// The first word alone first: a block of another shape is mostly
	// refused there, before the other nine are loaded.
	confere_par(c, load_le64(pedidos_do_bloco), load_le64(marcas));
	if (!na_forma(c))
		return 0;
	for (std::size_t i = 8; i < 4 * pedidos_por_bloco; i += 8)
		confere_par(c, load_le64(pedidos_do_bloco + i), load_le64(marcas + i)); // at most 10 * 9 a lane
	if (!na_forma(c))
		return 0;
	p.lotes_milho += (c.somas & 0xff) + (c.somas >> 32 & 0xff);
	p.lotes_coco += (c.somas >> 16 & 0xff) + (c.somas >> 48 & 0xff);
	return linha_da_contagem + 4 * q;
}

constexpr unsigned blocos_apos_recusa = 16;

// After the walk has jumped over blocks taken whole: the stretch from
// c.inicio scanned when c.inicio has left the one scanned, so that no byte
// is scanned twice.
void retoma(caminhada &c)
{
	if (c.inicio - c.base < structure_width || c.inicio >= c.tamanho)
		return;
	c.base = c.inicio - structure_width;
	avanca(c);
}

} // namespace

void recipe_totals(line_reader &in, output_writer &out)
{
	pedidos p;
	parcelas_quick parcelas;
	relatorio r;
	int restantes = 0; // order lines of the block still to come; 0 where a count line is expected
	// Blocks of another shape mostly come in runs: after a block refused
	// whole, the next blocos_apos_recusa go line by line without a try.
	unsigned blocos_sem_tentar = 0;
	// A count line; false at the terminating line.
	const auto toma_contagem = [&](std::string_view linha) {
		if (linha.starts_with('0'))
			return false;
		restantes = std::max(atoi_view(linha), 0);
		return true;
	};
	const auto fecha_bloco = [&] {
		esvazia_parcelas_quick(p, parcelas);
		exibe_relatorio_quick(r, p, out);
	};
	// The lines of the buffer; false at the terminating line.
	const auto caminha_buffer = [&](caminhada &c) {
		for (;;) {
			if (restantes == 0) {
				// Blocks of the common shape whole, the one point where a
				// block goes that way or line by line.
				if (quick_ways && blocos_sem_tentar == 0) {
					const std::size_t de = c.inicio;
					for (std::size_t n; (n = adiciona_bloco_quick(p, c.bytes + c.inicio, c.tamanho - c.inicio)) > 0;) {
						c.inicio += n;
						fecha_bloco();
					}
					if (c.inicio != de)
						retoma(c);
					else if (c.tamanho - c.inicio >= bytes_lidos_do_bloco)
						blocos_sem_tentar = blocos_apos_recusa;
				} else if (blocos_sem_tentar > 0) {
					--blocos_sem_tentar;
				}
				std::size_t fim = 0;
				if (!fim_da_linha(c, fim))
					return true;
				const bool segue = toma_contagem(std::string_view(c.bytes + c.inicio, fim - c.inicio));
				c.inicio = fim + 1;
				if (!segue)
					return false;
			} else {
				const int tomadas = adiciona_pedidos(p, parcelas, c, restantes);
				if (tomadas == 0)
					return true;
				restantes -= tomadas;
			}
			if (restantes == 0)
				fecha_bloco();
		}
	};
	std::string_view linha;
	for (;;) {
		caminhada c = caminha(unread_bytes(in));
		const bool segue = caminha_buffer(c);
		skip_unread(in, c.inicio);
		if (!segue)
			return;
		// No whole line left in the buffer: the next one the reader's way.
		if (!read_line(in, linha, newline::drop))
			break;
		if (restantes == 0) {
			if (!toma_contagem(linha))
				return;
		} else {
			adiciona_pedido_plain(p, linha);
			--restantes;
		}
		if (restantes == 0)
			fecha_bloco();
	}
	if (restantes > 0 && in.error == 0)
		fecha_bloco();
}
