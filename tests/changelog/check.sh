#!/bin/sh
# check.sh CMAKE SCRIPT FOLDER: changelog.cmake writes FOLDER/NEWS.md as the
# Debian changelog FOLDER/changelog, dating the entry of the version being
# built by the build's time and the older one by its heading; and it stops
# with a message, writing nothing, where a heading lacks or misplaces a date
# or the version has no heading.
cmake=$1
script=$2
folder=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo 1798000000 >"$work/epoch"
failed=0

# changelog NEWS VERSION: runs the script; its messages go to $work/messages.
changelog() {
	rm -f "$work/changelog"
	"$cmake" -DNEWS="$1" -DOUTPUT="$work/changelog" -DPACKAGE=text-filters -DVERSION="$2" \
		"-DMAINTAINER=Maintainer Name <maintainer@example.org>" -DEPOCH_FILE="$work/epoch" \
		-P "$script" >"$work/messages" 2>&1
}

changelog "$folder/NEWS.md" 2.0.0 || { cat "$work/messages"; failed=1; }
if ! cmp -s "$work/changelog" "$folder/changelog"; then
	echo "the changelog of $folder/NEWS.md is not $folder/changelog:"
	diff "$folder/changelog" "$work/changelog"
	failed=1
fi

# refused NAME VERSION MESSAGE SED: NEWS.md changed by SED is refused with MESSAGE.
refused() {
	sed "$4" "$folder/NEWS.md" >"$work/$1.md"
	# cmake wraps its messages: the words are compared with the lines joined.
	if changelog "$work/$1.md" "$2" || [ -e "$work/changelog" ] ||
		! tr -s '\n ' '  ' <"$work/messages" | grep -qF "$3"; then
		echo "$1: not refused with '$3':"
		cat "$work/messages"
		failed=1
	fi
}
refused undated_older_release 2.0.0 "the heading of 1.0.0 needs the day it was released" \
	's/^## 1.0.0 .*/## 1.0.0/'
refused later_older_release 2.0.0 "1.0.0 is dated no earlier than the release above it" \
	's/^## 1.0.0 .*/## 1.0.0 (2027-01-01)/'
refused no_heading_for_the_version 3.0.0 'has no heading "## 3.0.0"' ''
exit $failed
