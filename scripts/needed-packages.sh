#!/bin/sh
# Installs Debian packages that the build needs beyond a fresh machine's
# tools, quietly and only those that are missing: by default libao for the
# tones, with pkg-config to find it; or the packages named as arguments
# (scripts/web-packages.sh names those of the web page).
set -e
wanted=${*:-libao-dev pkg-config}
missing=
for package in $wanted; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing="$missing $package"
done
[ -z "$missing" ] && exit 0
echo "installing$missing"
if [ "$(id -u)" -ne 0 ]; then
  echo "needs root: sudo apt-get install$missing" >&2
  exit 1
fi
# The package lists may be missing or old on a fresh machine.
apt-get install -y -qq $missing >/dev/null 2>&1 ||
  { apt-get update -qq >/dev/null && apt-get install -y -qq $missing >/dev/null; }
