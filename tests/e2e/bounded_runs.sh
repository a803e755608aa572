# Sourced by the scripts that sweep a bound of the address space: runs of
# $program on $input, each into $tmp/out and $tmp/err, the output of an
# unbounded run in $tmp/expected. NAME is the program's name in its messages.

page=4
ceiling=1048576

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

# Sets `limit` and `loaded` to the smallest bound under which the loader
# starts the program, sought $1 KiB at a time, then a page at a time.
find_loading_bound() {
	limit=256
	while ! loads $limit && [ $limit -lt $ceiling ]; do
		limit=$((limit + $1))
	done
	[ $limit -gt 256 ] && limit=$((limit - $1))
	while ! loads $limit && [ $limit -lt $ceiling ]; do
		limit=$((limit + page))
	done
	loaded=$limit
}

# Runs the program from `limit` up, a page at a time, to the first bound
# under which it succeeds. Every run must end with status 0 and the output
# of the unbounded run, or with status 1 and the one line "NAME: Cannot
# allocate memory"; where the caller defines check_run_out_of_memory, it
# checks the output of each run that ran out too. Sets `failed` and
# `failures`, the runs out of memory.
sweep_up() {
	failed=0
	failures=0
	run_bounded $limit
	while [ $limit -lt $ceiling ]; do
		if [ "$status" -eq 0 ]; then
			if ! cmp -s "$tmp/out" "$tmp/expected" || [ -s "$tmp/err" ]; then
				echo "at $limit KiB: status 0 with other output or a message"
				failed=1
			fi
			break
		fi
		failures=$((failures + 1))
		if [ "$status" -ne 1 ] || [ "$(cat "$tmp/err")" != "$1: Cannot allocate memory" ]; then
			echo "at $limit KiB: status $status, standard error:"
			head -c 300 "$tmp/err"
			failed=1
		fi
		if command -v check_run_out_of_memory >/dev/null; then
			check_run_out_of_memory || failed=1
		fi
		limit=$((limit + page))
		run_bounded $limit
	done
	if [ $limit -ge $ceiling ]; then
		echo "no run succeeded below $ceiling KiB"
		failed=1
	fi
}
