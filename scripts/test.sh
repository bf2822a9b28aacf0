#!/usr/bin/env bash
# Sets up, builds and runs every test: the Windows tests under Wine (on a virtual
# X display, Japanese locale), then each fuzz target for FUZZ_SECONDS (default 30).
set -uo pipefail
source "$(dirname "$0")/env.sh"
set -e
bash "$top/scripts/setup.sh"
configure_and_build
cmake -S "$top/fuzz" -B "$build/fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build/fuzz" -j"$(nproc)"
set +e

status=0
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$build" -j"$(nproc)" --output-on-failure || status=1

# Fuzz targets run side by side, each on its own corpus in the build tree. An input
# that runs 60 s is a hang; some legal inputs take seconds when all targets share a
# machine that is busy with other builds.
secs=${FUZZ_SECONDS:-30}
pids=()
for t in "$build"/fuzz/fuzz_*; do
  [ -x "$t" ] || continue
  n=$(basename "$t")
  corpus="$build/fuzz/corpus/$n"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$top/fuzz/corpus/$n" ] && seeds=("$top/fuzz/corpus/$n")
  (cd "$build/fuzz" && "$t" -max_total_time="$secs" -timeout=60 -rss_limit_mb=2048 -print_final_stats=0 \
      "$corpus" "${seeds[@]}" >"$build/fuzz/$n.log" 2>&1) &
  pids+=("$!:$n")
done
fuzz_failed=0
for p in "${pids[@]}"; do
  if wait "${p%%:*}"; then
    echo "fuzz ${p#*:}: no failure in ${secs} s"
  else
    echo "fuzz ${p#*:}: FAILED, log follows"; tail -n 60 "$build/fuzz/${p#*:}.log"; fuzz_failed=1
  fi
done
[ $fuzz_failed -eq 0 ] || status=1
exit $status
