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

# Sets `status` to the exit status of a run in $1 KiB of address space,
# with the further arguments.
run_bounded() {
	bound=$1
	shift
	(
		ulimit -v "$bound" || exit 200
		exec "$program" "$@" <"$input" >"$tmp/out" 2>"$tmp/err"
	)
	status=$?
	[ "$status" -ne 200 ] || { echo "cannot limit the address space"; exit 1; }
}

loads() {
	run_bounded "$1" --version
	[ "$status" -eq 0 ]
}

page=4
ceiling=1048576
limit=256
while ! loads $limit && [ $limit -lt $ceiling ]; do
	limit=$((limit + 64))
done
[ $limit -gt 256 ] && limit=$((limit - 64))
while ! loads $limit && [ $limit -lt $ceiling ]; do
	limit=$((limit + page))
done
loaded=$limit
run_bounded $limit

failed=0
failures=0
while [ $limit -lt $ceiling ]; do
	if [ "$status" -eq 0 ]; then
		if ! cmp -s "$tmp/out" "$tmp/expected" || [ -s "$tmp/err" ]; then
			echo "at $limit KiB: status 0 with other output or a message"
			failed=1
		fi
		break
	fi
	failures=$((failures + 1))
	if [ "$status" -ne 1 ] || [ "$(cat "$tmp/err")" != "$name: Cannot allocate memory" ]; then
		echo "at $limit KiB: status $status, standard error:"
		head -c 300 "$tmp/err"
		failed=1
	fi
	limit=$((limit + page))
	run_bounded $limit
done
if [ $limit -ge $ceiling ]; then
	echo "no run succeeded below $ceiling KiB"
	failed=1
fi
# Below the first success the bound must have been tight enough to fail.
if [ $failures -eq 0 ] && [ "$loader_may_need_more" != loader_may_need_more ]; then
	echo "the first run that the loader started succeeded: no bound tried"
	failed=1
fi
echo "loaded from $loaded KiB, $failures runs out of memory, first success at $limit KiB"
exit $failed
