/*
 * Hands the arguments, the program's name, its description and the report function to filter_main,
 * whose result becomes the exit status; no record is read or figure computed here.
 */
#include "filter_main.h"
#include "fuel_economy_report.h"

constexpr char descricao[] =
	"Reads blocks of car records from standard input: a count line and that many\n"
	"car lines, each a 7-character identifier, one separator character, the\n"
	"distance, a space and the fuel. After each block, writes to standard output\n"
	"the identifiers of the cars whose distance per unit of fuel lies below the\n"
	"block's average. A count line that begins with 0 ends the run.\n";

int main(int argc, char **argv)
{
	return filter_main(argc, argv, "fuel_economy_report", descricao, fuel_economy_report);
}
