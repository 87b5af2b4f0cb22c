#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# Sets up, builds and runs the web benchmark: the page (build-bench-web, MinSizeRel, as
# scripts/web.sh builds it) in headless Chromium against Flip's web build (the peer, from
# shared/anchors/flip-web beside the repository, or PEER_WEB; left out with a line where there is
# none), a bare C++ page of the same toolchain (bench/web_baseline.cpp, em++ -Os) and a canvas
# drawn by the page's own script (bench/web_canvas.html), 20 first visits each, alternately:
# navigation to the first drawing on a canvas and to the frame that shows it, what a load
# transfers (and gzipped), a lamp press until its three lamps are painted, and the timers and
# animation frames while nothing happens, against their budgets.
# A few minutes; exits 1 when a budget fails. Not a test. Run it on cores of its own:
#   taskset -c 12-14 scripts/bench-web.sh [--dry-run] [--runs N] [--presses N] [--same-tab]
#   (BUILD_DIR: another directory)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build_dir=${BUILD_DIR:-build-bench-web}
script_start "web test" "bench-web: would build $build_dir (the page, the baseline page and\
 web_bench) and run $build_dir/web_bench" "$@"
BUILD_DIR=$build_dir scripts/web.sh --build-only >/dev/null
baseline=$build_dir/baseline
mkdir -p "$baseline"
NODE_PATH=/usr/share/nodejs em++ -Os bench/web_baseline.cpp -o "$baseline/web_baseline.html" \
  --shell-file bench/web_baseline.html -sENVIRONMENT=web -sMINIFY_HTML=0
cp bench/web_canvas.html "$baseline/"
# The repositories' common folder holds shared/ beside the main checkout.
peer=${PEER_WEB:-$(cd "$(git rev-parse --git-common-dir)/../.." 2>/dev/null && pwd)/shared/anchors/flip-web}
g++ -std=c++20 -O2 -I. -Itests bench/web_bench.cpp tests/support/BrowserSession.cpp \
  -o "$build_dir/web_bench" -lpng -lz
exec "$build_dir/web_bench" --game "$build_dir/site" --baseline "$baseline" --peer "$peer" "$@"
