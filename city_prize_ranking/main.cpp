#include "city_prize_ranking.h"
#include "filter_main.h"

#include <cstdio>
#include <new>

int main()
{
	try {
		return run_filter("city_prize_ranking", city_prize_ranking);
	} catch (const std::bad_alloc &) {
		std::fputs("city_prize_ranking: Cannot allocate memory\n", stderr);
		return 1;
	}
}
