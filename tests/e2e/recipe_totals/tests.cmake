add_io_tests(recipe_totals flood.txt question.txt 9)
