# SPDX-FileCopyrightText: 2026 the Lampenring developers
# SPDX-License-Identifier: MIT
# What the scripts here have in common, sourced by each as it starts (`source "$(dirname "$0")/lib.sh"`):
# its help, printed from its own opening comment whatever the comment's length; --dry-run;
# setting up what it needs; and the optimised build a benchmark is timed on.

# The script itself, wherever it was started from and wherever it has gone since.
script_path=$(realpath -- "$0")

# The script's opening comment: every comment line after the first line, but the SPDX ones.
script_help() {
  awk 'NR == 1 { next } /^#/ { if ($0 !~ /SPDX-/) { sub(/^# ?/, ""); print }; next } { exit }' \
    "$script_path"
}

# How a script starts, at the top of the tree: script_start "PURPOSE..." "WOULD" "$@".
# -h or --help prints its help and ends it; --dry-run says what setup.sh would install for each
# of its purposes (setup.sh's words) and what the script would do (WOULD, a line), and ends it;
# else what the purposes need and is not there yet is installed, and the script goes on with its
# own arguments.
script_start() {
  local purposes purpose
  read -ra purposes <<<"$1"
  cd "$(dirname "$script_path")/.."
  case ${3:-} in
    -h | --help)
      script_help
      exit 0
      ;;
    --dry-run)
      for purpose in "${purposes[@]}"; do scripts/setup.sh "$purpose" --dry-run; done
      echo "$2"
      exit 0
      ;;
  esac
  for purpose in "${purposes[@]}"; do scripts/setup.sh "$purpose"; done
}

# Builds a benchmark's target in `build_dir`, timed as shipped: optimised, and never with the
# sanitizers a test build may have left on. The benchmarks need no test framework: a new build
# directory leaves the tests out; one that is already configured keeps its own choice.
bench_build() {
  local configure=(-DCMAKE_BUILD_TYPE=Release -DLAMPENRING_BENCH=ON -DLAMPENRING_WERROR=ON
                   -DLAMPENRING_SANITIZE=OFF)
  [[ -f $build_dir/CMakeCache.txt ]] || configure+=(-DLAMPENRING_TESTS=OFF)
  cmake -S . -B "$build_dir" -G Ninja "${configure[@]}" >/dev/null
  cmake --build "$build_dir" --target "$1"
}
