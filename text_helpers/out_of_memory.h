#pragma once

// Fails as an allocation fails when memory has run out, for a size that no
// buffer can take: calls the new handler where one is installed (a
// program's ends the process there, see end_process_when_memory_runs_out),
// and otherwise throws std::bad_alloc, as operator new does.
[[noreturn]] void out_of_memory();
