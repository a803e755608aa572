#!/bin/sh
# memory_at_start.sh PROGRAM NAME INPUT [loader_may_need_more]: runs PROGRAM
# on INPUT in a bounded address space, a page at a time, from the smallest
# bound under which the loader starts it up to the first bound under which
# the run succeeds.
# Every run must end with status 0 and the output of an unbounded run, or
# with status 1 and the one line "NAME: Cannot allocate memory", never with
# a signal. The loader has started the program where `PROGRAM --version`,
# which takes no memory, works: below that, the loader fails with status 127
# or a signal. With `loader_may_need_more`, a first run that the loader
# started may succeed already: a loader started as a program (as a cross
# build's tests start theirs) takes malloc's top pad for itself, and with a
# large pad needs more than the program does.
program=$1
name=$2
input=$3
loader_may_need_more=${4:-}
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT

"$program" <"$input" >"$tmp/expected" 2>"$tmp/err" || { echo "the unbounded run failed"; exit 1; }

. "$(dirname "$0")/bounded_runs.sh"
find_loading_bound 64
sweep_up "$name"
# Below the first success the bound must have been tight enough to fail.
if [ $failures -eq 0 ] && [ "$loader_may_need_more" != loader_may_need_more ]; then
	echo "the first run that the loader started succeeded: no bound tried"
	failed=1
fi
echo "loaded from $loaded KiB, $failures runs out of memory, first success at $limit KiB"
exit $failed
