#include "city_prize_ranking.h"
#include "filter_main.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr char descricao[] =
	"Reads ';'-separated prize records from standard input, one a line, whose\n"
	"third field is the number of winners, fourth the city, fifth the state and\n"
	"sixth the prize. Writes every line to standard output as it is read, and at\n"
	"a line that is 0, or at the end of input, the three cities with the highest\n"
	"totals of winners times prize.\n";

// The index's positions and the list's slots double as they grow, and each
// doubling frees the array before. The C library would map each large one
// apart and unmap it when freed; kept in its heap, what they free is used
// again by the records and arrays that follow, rather than new memory
// faulted in a page at a time. Only arrays past 32 MiB are mapped apart.
void reaproveita_memoria_liberada()
{
#if defined(__GLIBC__)
	mallopt(M_MMAP_THRESHOLD, 32 << 20);
	mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

} // namespace

int main(int argc, char **argv)
{
	reaproveita_memoria_liberada();
	return filter_main(argc, argv, "city_prize_ranking", descricao, city_prize_ranking);
}
