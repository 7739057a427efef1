#!/bin/sh
# The manual page renders without a single warning, through groff and
# through man as a reader's man would run it, and its title line names the
# version that the build gives the programs.
# usage: check_man_page.sh PAGE VERSION
page=$1
version=$2
export LC_ALL=C
status=0

warnings=$(groff -man -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  printf 'groff warns:\n%s\n' "$warnings"
  status=1
fi

warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  printf 'man warns:\n%s\n' "$warnings"
  status=1
fi

if ! grep -q "^\.TH QUILLMERE 6 \"[0-9-]*\" \"Quillmere $version\" " "$page"; then
  echo "the title line does not name version $version:"
  grep '^\.TH' "$page"
  status=1
fi
exit $status
