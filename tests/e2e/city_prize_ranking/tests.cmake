add_io_tests(city_prize_ranking flood.txt question.txt 2)
