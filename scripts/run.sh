#!/usr/bin/env bash
# Sets up, builds and starts dovra2 under Wine, with any file given.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$top/scripts/setup.sh"
configure_and_build --target dovra2
files=()
for f in "$@"; do files+=("$(winepath -w "$(readlink -f "$f")" 2>/dev/null || echo "$f")"); done
if [ -n "${DISPLAY:-}" ]; then
  exec wine "$build/bin/dovra2.exe" "${files[@]}"
else
  echo "run: no DISPLAY; starting on a virtual X display (xvfb-run)" >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$build/bin/dovra2.exe" "${files[@]}"
fi
