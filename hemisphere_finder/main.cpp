#include "filter_main.h"
#include "hemisphere_finder.h"

int main()
{
	return run_filter("hemisphere_finder", hemisphere_finder);
}
