add_io_tests(hemisphere_finder flood.txt question.txt 2)
