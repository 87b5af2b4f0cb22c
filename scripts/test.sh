#!/usr/bin/env bash
# Sets up, builds and runs every test. Tests that need a screen start their own Xvfb (and
# openbox where stacking matters); the rest run on Qt's offscreen platform.
#   scripts/test.sh [--dry-run] [ctest arguments...]
#   BUILD_DIR=build-asan SANITIZE=1 scripts/test.sh   (the same under ASan, UBSan and LSan)
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${1:-} == --dry-run ]]; then
  scripts/setup.sh test --dry-run
  echo "test: would build ${BUILD_DIR:-build} and run ctest"
  exit 0
fi
[[ ${1:-} == -h || ${1:-} == --help ]] && { sed -n '2,6p' "$0"; exit 0; }
scripts/setup.sh test
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLAMPENRING_WERROR=ON \
  -DLAMPENRING_SANITIZE="${SANITIZE:-OFF}" >/dev/null
cmake --build "$build_dir"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
if [[ ${SANITIZE:-OFF} =~ ^(1|[Oo][Nn]|[Yy][Ee][Ss]|[Tt][Rr][Uu][Ee])$ ]]; then
  # Every finding stops its process with an error: ASan's by default, UBSan's by halt_on_error
  # (the build has -fno-sanitize-recover as well), LeakSanitizer's when a process exits. Known
  # leaks of the libraries below Qt are in tests/lsan.supp. Options given by the caller win.
  export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:${ASAN_OPTIONS:-}"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
fi
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "$@"
