/*
 * Hands the command line, the program's name, its description and the hemisphere_finder filter to
 * filter_main, whose result becomes the exit status of the program.
 */
#include "filter_main.h"
#include "hemisphere_finder.h"

namespace {

constexpr char descricao[] =
	"Reads positions from standard input, one a line: a latitude, a ';' and a\n"
	"longitude, each as degrees, minutes and seconds parted by spaces. For each\n"
	"line, writes its hemispheres to standard output: Sul, Equador or Norte, a\n"
	"space, and Oeste, Greenwich or Leste. A line that is 0 ends the run.\n";

} // namespace

int main(int argc, char **argv)
{
	return filter_main(argc, argv, "hemisphere_finder", descricao, hemisphere_finder);
}
