add_io_tests(city_prize_ranking flood.txt question.txt 2)
add_test(NAME e2e.city_prize_ranking.many_cities
	COMMAND sh ${e2e}/city_prize_ranking/many_cities.sh ${run_city_prize_ranking})
add_out_of_memory_test(city_prize_ranking out_of_memory_in_the_cities cities)
add_test(NAME e2e.city_prize_ranking.batches
	COMMAND sh ${e2e}/city_prize_ranking/batches.sh ${run_city_prize_ranking} ${e2e})
# With the quick ways off, the program holds its plain reading alone.
if(NOT QUICK_WAYS)
	add_test(NAME e2e.city_prize_ranking.plain_reading_alone
		COMMAND sh ${e2e}/city_prize_ranking/plain_reading_alone.sh $<TARGET_FILE:city_prize_ranking>)
endif()
# Memory that runs out while a batch of lines already read is added still
# lets every line of the batch be echoed.
if(NOT SANITIZE)
	add_test(NAME e2e.city_prize_ranking.memory_in_a_batch
		COMMAND sh ${e2e}/city_prize_ranking/memory_in_a_batch.sh ${run_city_prize_ranking})
	set_tests_properties(e2e.city_prize_ranking.memory_in_a_batch PROPERTIES LABELS native_only)
endif()
