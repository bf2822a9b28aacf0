#!/usr/bin/env bash
# Sets up, builds and starts dovra2 (or, with --dovra first, the older dovra) under
# Wine, with the options and files given.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$top/scripts/setup.sh"
program=dovra2
if [ "${1:-}" = "--dovra" ]; then
  program=dovra
  shift
fi
configure_and_build --target "$program"
# Options pass as they are (-size takes a number); files and the -ini path become
# Windows paths.
files=()
prev=
for f in "$@"; do
  if [ "$prev" = -size ] || { [ "${f#-}" != "$f" ] && [ "$prev" != -ini ]; }; then
    files+=("$f")
  else
    files+=("$(winepath -w "$(readlink -f -- "$f")" 2>/dev/null || echo "$f")")
  fi
  prev=$f
done
if [ -n "${DISPLAY:-}" ]; then
  exec wine "$build/bin/$program.exe" "${files[@]}"
else
  echo "run: no DISPLAY; starting on a virtual X display (xvfb-run)" >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$build/bin/$program.exe" "${files[@]}"
fi
