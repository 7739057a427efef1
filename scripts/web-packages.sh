#!/bin/sh
# Installs what the web page needs beyond the game's own packages, quietly
# and only what is missing. "build": Debian's emscripten, and Node where the
# machine has none (emscripten runs its tools on it). "test" adds Debian's
# Chromium and puppeteer-core from npm, into tests/web/node_modules as
# tests/web/package-lock.json pins it.
set -e
cd "$(dirname "$0")/.."
command -v node >/dev/null || ./scripts/needed-packages.sh nodejs npm
./scripts/needed-packages.sh emscripten
[ "$1" = test ] || exit 0
./scripts/needed-packages.sh chromium
command -v npm >/dev/null || ./scripts/needed-packages.sh npm
wanted=$(node -p "require('./tests/web/package.json').dependencies['puppeteer-core']")
installed=$(node -p "try { require('./tests/web/node_modules/puppeteer-core/package.json').version } catch { '' }")
if [ "$installed" != "$wanted" ]; then
  echo "installing puppeteer-core $wanted into tests/web/node_modules"
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
