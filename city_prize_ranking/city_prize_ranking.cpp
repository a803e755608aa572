// The prize records read plainly: each line echoed, cut at ';' as strtok
// cuts it and its record added at once, and the report at the end.
#include "city_prize_ranking.h"

#include "city_list.h"
#include "line_reader.h"
#include "numbers.h"
#include "output_writer.h"
#include "quick_ways.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The name and the state that the index hashes lie in the line, which the
// reader's padding follows.
static_assert(line_padding >= folga);

// A record's fields: the third, the number of winners, then the city, the
// state and the prize; the first two are not used.
using campos_registro = std::array<std::string_view, 6>;

// The first six fields of the line, maximal runs of bytes other than ';',
// and true; false when it holds fewer.
bool seis_campos(std::string_view linha, campos_registro &campo)
{
	std::size_t achados = 0;
	for (std::size_t i = 0; i < linha.size() && achados < campo.size();) {
		const std::size_t fim = std::min(linha.find(';', i), linha.size());
		if (fim > i)
			campo[achados++] = linha.substr(i, fim - i);
		i = fim + 1;
	}
	return achados == campo.size();
}

void soma_registro(array_list &cidades, const campos_registro &campo)
{
	const double valor = static_cast<double>(atoi_view(campo[2])) * atof_view(campo[5]);
	encontra_e_atualiza_ou_adiciona(cidades, monta_chave(cidades.indice, campo[3], campo[4]), valor);
}

} // namespace

void city_prize_ranking(line_reader &in, output_writer &out)
{
	if (quick_ways)
		return city_prize_ranking_quick(in, out);
	return city_prize_ranking_plain(in, out);
}

// Every line read, the terminating one included, is echoed by the reader.
void city_prize_ranking_plain(line_reader &in, output_writer &out)
{
	array_list cidades = obtem_array_list();
	in.answers = &out;
	in.echo = true;
	std::string_view linha;
	while (read_line(in, linha, newline::drop) && linha != "0")
		if (campos_registro campo; seis_campos(linha, campo))
			soma_registro(cidades, campo);
	echo_lines(in);
	in.echo = false;
	if (in.error != 0 || out.error != 0)
		return;
	exibe_os_tres_primeiros(cidades, out);
}

void exibe_os_tres_primeiros(array_list &cidades, output_writer &out)
{
	constexpr int relatorio = 3;
	ordena_primeiros(cidades, relatorio);
	exibe_array_list(cidades, relatorio, out);
}
