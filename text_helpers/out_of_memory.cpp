/*
 * Runs the installed new handler once; if it returns, std::bad_alloc follows.
 */
#include "out_of_memory.h"

#include <new>

void out_of_memory()
{
	if (const std::new_handler handler = std::get_new_handler())
		handler();
	throw std::bad_alloc();
}
