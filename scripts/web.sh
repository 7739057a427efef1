#!/bin/sh
# Builds the game's web page into build/web/ with emscripten and serves it
# on this machine with a plain static server, printing the address; with
# --build-only it only builds. Any static web host can serve build/web/ as
# it is. QUILLMERE_WEB_PORT chooses the port (8000 by default).
set -e
cd "$(dirname "$0")/.."
case "$1" in
  ""|--build-only) ;;
  *) echo "usage: scripts/web.sh [--build-only]" >&2; exit 2 ;;
esac
./scripts/web-packages.sh build
# Debian's emscripten finds its JavaScript modules where Debian's Node keeps
# them, which another build of Node does not look at by itself.
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export NODE_PATH
toolchain=$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake
cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQUILLMERE_PAGE_DIRECTORY="$PWD/build/web" >/dev/null
cmake --build build/web-build --target quillmere ${QUILLMERE_WEB_JOBS:+-j "$QUILLMERE_WEB_JOBS"}
echo "the page: build/web/ ($(ls build/web | tr '\n' ' '))"
[ "$1" = --build-only ] && exit 0
port=${QUILLMERE_WEB_PORT:-8000}
echo "serving build/web/ at http://127.0.0.1:$port/ (Ctrl-C ends it)"
cd build/web
exec python3 -m http.server "$port" --bind 127.0.0.1
