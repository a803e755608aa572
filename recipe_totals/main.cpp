#include "filter_main.h"
#include "recipe_totals.h"

int main()
{
	return run_filter("recipe_totals", recipe_totals);
}
