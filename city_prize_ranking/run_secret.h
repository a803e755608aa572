#pragma once

// The secret that keys the hash of the city index: taken once per run,
// unknown to whoever writes the input.

#include "siphash.h"

#include <cstddef>
#include <sys/types.h>

// Where random bytes come from: getrandom(2), or a stand-in in tests.
using random_source = ssize_t (*)(void *buffer, std::size_t size, unsigned flags);

// Sixteen bytes from the source. Where it fails or gives fewer, what still
// varies from run to run stands in for the rest: the clocks, and addresses
// that the system places anew for every process. It never waits for the
// system's entropy, and never fails.
sip_key draw_key(random_source source);

// The secret of this run, drawn from getrandom(2) the first time it is asked
// for: a run that never needs it makes no system call for it.
sip_key run_key();

// For tests: the secret that run_key gives from now on.
void set_run_key(sip_key key);
