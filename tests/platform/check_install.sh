#!/bin/sh
# cmake --install puts both programs and the manual page where a system's
# programs and games' manual pages go, and the installed game answers.
# usage: check_install.sh CMAKE BUILD_DIRECTORY
set -e
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$1" --install "$2" --prefix "$prefix" >/dev/null
status=0
for file in bin/quillmere bin/quillmere-tool share/man/man6/quillmere.6; do
  if [ ! -f "$prefix/$file" ]; then
    echo "not installed: $file"
    status=1
  fi
done
[ $status -eq 0 ] && "$prefix/bin/quillmere" --version
exit $status
