#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Sets up and builds Lampenring for the browser with Emscripten (the preset "web" of
# CMakePresets.json: MinSizeRel, in build-web; the tests in Chromium play this very page), puts the
# page's files into build-web/site/ and serves that folder on 127.0.0.1; open the address it
# prints. The folder is the whole game: any static host serves it as it is.
#   scripts/web.sh [--dry-run]          (--dry-run: say what would be installed and done)
#   scripts/web.sh --build-only         (build build-web/site/, serve nothing)
#   PORT=8080 scripts/web.sh            (that port instead of one the system picks)
#   BUILD_DIR=build-w scripts/web.sh    (another build directory)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build_dir=${BUILD_DIR:-build-web}
script_start web "web: would build $build_dir (Emscripten, MinSizeRel), copy the page into\
 $build_dir/site/ and serve it on 127.0.0.1" "$@"
cmake --preset web -B "$build_dir" >/dev/null
cmake --build "$build_dir"
site=$build_dir/site
rm -rf "$site"
mkdir -p "$site"
page=("$build_dir"/lampenring.{html,js,wasm,css,webmanifest}
      "$build_dir"/lampenring-{start.js,worker.js,icon.png,192.png} "$build_dir"/lampenring.svg
      "$build_dir"/LampenringSans-{Regular,Bold}.woff2)
cp "${page[@]}" "$build_dir"/{index.html,lampenring-folder.js,LampenringSans-OFL.txt} "$site"/
# What a player's browser loads, the worker and the icons of an install included (the faces'
# licence lies beside them, never loaded; the folder's copy is for a page opened from disk).
bytes=$(cat "${page[@]}" | wc -c)
gzipped=0
for file in "${page[@]}"; do gzipped=$((gzipped + $(gzip -9c "$file" | wc -c))); done
echo "web: $site: $(ls "$site" | xargs)"
echo "web: the page loads $((bytes / 1024)) KiB, $((gzipped / 1024)) KiB gzipped"
[[ ${1:-} == --build-only ]] && exit 0
# Python's own server, with the content types a page of wasm needs.
exec /usr/bin/python3 - "$site" "${PORT:-0}" <<'PYTHON'
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
handler.func.extensions_map.update({".wasm": "application/wasm", ".js": "text/javascript",
                                    ".woff2": "font/woff2",
                                    ".webmanifest": "application/manifest+json"})
server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), handler)
print(f"web: open http://127.0.0.1:{server.server_port}/ (Ctrl+C ends)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PYTHON
