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
# run_script.exe runs a Lua script against a file from the shell, without a window
# (the README's and the manual's examples use it).
configure_and_build --target "$program" run_script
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
  echo "run: no DISPLAY: starting on a virtual X display (xvfb-run), where nobody sees the window;" >&2
  echo "run: to use the editor, run this from an X session (a desktop, or ssh -X) with DISPLAY set" >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$build/bin/$program.exe" "${files[@]}"
fi
