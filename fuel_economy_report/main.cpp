#include "filter_main.h"
#include "fuel_economy_report.h"

int main()
{
	return run_filter("fuel_economy_report", fuel_economy_report);
}
