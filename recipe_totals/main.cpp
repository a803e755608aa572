/*
 * Starts the recipe_totals filter through filter_main, giving it the command line, the program's
 * name and the description below, and returns its result as the exit status.
 */
#include "filter_main.h"
#include "recipe_totals.h"

constexpr char descricao[] =
	"Sums the ingredients of a corn recipe and a coconut recipe over blocks of\n"
	"orders read from standard input. A block is a count line and that many order\n"
	"lines, each the number of corn batches, a space and the number of coconut\n"
	"batches. After each block, writes the nine ingredient totals of all orders so\n"
	"far to standard output. A count line that begins with 0 ends the run.\n";

int main(int argc, char **argv)
{
	return filter_main(argc, argv, "recipe_totals", descricao, recipe_totals);
}
