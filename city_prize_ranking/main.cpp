#include "city_prize_ranking.h"
#include "filter_main.h"

namespace {

constexpr char description[] =
	"Reads ';'-separated prize records from standard input, one a line, whose\n"
	"third field is the number of winners, fourth the city, fifth the state and\n"
	"sixth the prize. Writes every line to standard output as it is read, and at\n"
	"a line that is 0, or at the end of input, the three cities with the highest\n"
	"totals of winners times prize.\n";

} // namespace

int main(int argc, char **argv)
{
	return filter_main(argc, argv, "city_prize_ranking", description, city_prize_ranking);
}
