add_io_tests(fuel_economy_report flood.txt question.txt 3)

# Sanitizer builds map far more address space than the bound allows, and so
# does qemu-user.
if(NOT SANITIZE)
	add_test(NAME e2e.fuel_economy_report.bounded_memory
		COMMAND sh ${e2e}/fuel_economy_report/bounded_memory.sh
			${run_fuel_economy_report} ${e2e}/fuel_economy_report)
	set_tests_properties(e2e.fuel_economy_report.bounded_memory PROPERTIES LABELS native_only)
endif()
add_out_of_memory_test(fuel_economy_report out_of_memory_in_a_block cars)
add_out_of_memory_test(fuel_economy_report out_of_memory_in_a_figure figure)
