#!/bin/sh
# man_page.sh PAGE VERSION: the manual page, as made in the build tree, has
# VERSION in its title line and formats without a single groff warning.
page=$1
version=$2
failed=0
warnings=$(groff -man -ww -z "$page" 2>&1) || failed=1
if [ -n "$warnings" ]; then
	echo "groff -man -ww -z $page:"
	echo "$warnings"
	failed=1
fi
if ! grep -q "^\.TH [A-Z_]* 1 [0-9-]* \"text filters $version\" " "$page"; then
	echo "$page: the title line lacks the version $version:"
	grep '^\.TH' "$page"
	failed=1
fi
exit $failed
