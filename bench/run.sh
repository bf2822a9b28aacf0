#!/usr/bin/env bash
# Runs the benchmarks: build/bin/dovra_bench.exe under Wine (all of them, or those
# whose name contains $1), and before the S-record and Intel HEX figures the native
# objcopy converting a 16 MiB image of random bytes the same ways, as the reference
# from outside the program.
set -u
source "$(dirname "$0")/../scripts/env.sh"
exe="$build/bin/dovra_bench.exe"
filter=${1:-}

# Best of three runs of a command, as MiB of image per second.
best_rate() {
  local best=0 t0 t1
  for _ in 1 2 3; do
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || { echo 0; return; }
    t1=$(date +%s.%N)
    best=$(awk -v a="$t0" -v b="$t1" -v best="$best" 'BEGIN { r = 16 / (b - a); print (r > best ? r : best) }')
  done
  echo "$best"
}

objcopy_references() {
  command -v objcopy >/dev/null || { echo "objcopy missing: no reference figures"; return; }
  local work
  work=$(mktemp -d)
  head -c 16M /dev/urandom >"$work/in.bin"
  for fmt in srec ihex; do
    local w r
    w=$(best_rate objcopy -I binary -O $fmt "$work/in.bin" "$work/out.$fmt")
    r=$(best_rate objcopy -I $fmt -O binary "$work/out.$fmt" "$work/back.bin")
    printf '%-64s %10.2f %s\n' "  reference: objcopy binary->$fmt 16 MiB image" "$w" "MiB/s"
    printf '%-64s %10.2f %s\n' "  reference: objcopy $fmt->binary 16 MiB image" "$r" "MiB/s"
  done
  rm -rf "$work"
}

cd "$build/bin" || exit 1
if [ -z "$filter" ] || [[ rom == *"$filter"* ]]; then
  objcopy_references
fi
# The view, compare and plugin figures need windows: without a display, a virtual one.
if [ -n "${DISPLAY:-}" ]; then
  wine "$exe" $filter 2>/dev/null
else
  xvfb-run -a -s "-screen 0 1920x1200x24" wine "$exe" $filter 2>/dev/null
fi
