#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 the Lampenring developers
# SPDX-License-Identifier: MIT
# Runs tests again and again on a few pinned cores with a CPU hog beside them, as a slow, busy
# CI machine runs them, and says per test how many runs failed: a test that fails one run in
# twenty shows here before it costs a submission. A developer's tool, not part of the tests. The
# build must be there (scripts/test.sh makes it); it is brought up to date first. Each failed
# run's output is kept under BUILD_DIR/stress/.
#   scripts/stress-tests.sh [--dry-run] [--runs N] [--cores LIST] [--hogs N] [ctest arguments...]
#   --runs N      how many runs (default 5)
#   --cores LIST  the cores to pin the tests and the hogs to, as taskset takes them (default 0,1)
#   --hogs N      busy processes beside the tests on those cores (default: half the cores, at
#                 least one; 0 for none)
#   ctest arguments choose the tests: -L e2e, -R 'Desktops/.*kwin', -j 4, ...
#   BUILD_DIR=build-asan scripts/stress-tests.sh -L e2e   (the sanitized build's)
# Exits 1 when any run failed.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build_dir=${BUILD_DIR:-build}
runs=5
cores=0,1
hogs=
ctest_args=()
while (($#)); do
  case $1 in
    -h | --help) script_help; exit 0 ;;
    --dry-run)
      echo "stress-tests: would run ctest in $build_dir $runs times pinned to cores $cores with" \
        "a CPU hog beside it, and count the failures of each test"
      exit 0
      ;;
    --runs) runs=$2; shift ;;
    --cores) cores=$2; shift ;;
    --hogs) hogs=$2; shift ;;
    *) ctest_args+=("$1") ;;
  esac
  shift
done
cd "$(dirname "$script_path")/.."
[[ -f $build_dir/CMakeCache.txt ]] || {
  echo "stress-tests: no build in $build_dir; scripts/test.sh makes one" >&2
  exit 2
}
core_count=$(taskset -c "$cores" nproc)
[[ -n $hogs ]] || hogs=$(((core_count + 1) / 2))
cmake --build "$build_dir" >/dev/null
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

hog_pids=()
stop_hogs() {
  ((${#hog_pids[@]})) && kill "${hog_pids[@]}" 2>/dev/null
  return 0
}
trap stop_hogs EXIT
for ((i = 0; i < hogs; i++)); do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  hog_pids+=($!)
done

# A folder of this run's own: two of them may run side by side on other cores.
out=$build_dir/stress/$(date +%Y%m%d-%H%M%S)-$$
mkdir -p "$out"
declare -A failed=()
for ((run = 1; run <= runs; run++)); do
  started=$SECONDS
  log=$out/run-$run.log
  verdict=passed
  if ! taskset -c "$cores" ctest --test-dir "$build_dir" --output-on-failure -j "$core_count" \
    "${ctest_args[@]}" >"$log" 2>&1; then
    verdict="FAILED (output: $log)"
  fi
  # What ctest says it ran and what failed, from its summary of this run.
  total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)
  while read -r name; do
    [[ -n $name ]] && failed[$name]=$((${failed[$name]:-0} + 1))
  done < <(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (\(Failed\|Timeout\|SEGFAULT\|Subprocess.*\|Exception.*\|Not Run\))$/\1/p' "$log")
  [[ $verdict == passed ]] && rm -f "$log"
  echo "stress-tests: run $run of $runs: $verdict in $((SECONDS - started)) s${total:+, $total tests}"
done

if ((${#failed[@]} == 0)); then
  echo "stress-tests: no test failed in $runs runs on cores $cores with $hogs hog(s)"
  exit 0
fi
echo "stress-tests: failed runs per test, of $runs:"
for name in "${!failed[@]}"; do printf '%4d  %s\n' "${failed[$name]}" "$name"; done | sort -rn
exit 1
