#!/usr/bin/env bash
# Makes the manual's pictures again (docs/images/*.png) when the interface changes:
# builds the programs and tests/docs/tools/screenshot_scenes.exe, which starts them
# under Wine on a virtual display (Japanese locale) on the manual's example files,
# sets up each scene and saves the windows; the pictures are then reduced to 64
# colours, which keeps each under about 100 KB.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$top/scripts/setup.sh"
configure_and_build --target dovra2 dovra screenshot_scenes
# A folder of a fixed name, so that the window titles, which show the file's path,
# come out the same every time; the example files are copied into it.
out=/tmp/dovra-screenshots
rm -rf "$out"
mkdir -p "$out"
cp "$top"/docs/manual/files/* "$out"/
# A Wine server left from an earlier run belongs to a display that is gone.
sh "$top/scripts/wine_settle.sh"
# Windows paths through the Z: drive, written here: winepath would start a Wine
# server outside the virtual display, which the programs would then join.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# The dialogs' font is the prefix's own, as users see it (scripts/wine_fonts.sh).
trap 'rm -rf "$out"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" wine "$build/bin/screenshot_scenes.exe" "$(windows_path "$out")" "$(windows_path "$out")"
mkdir -p "$top/docs/images"
for name in dovra2 struct-pane console compare dovra; do
  if [ ! -f "$out/$name.bmp" ]; then
    echo "screenshots: the scene $name made no picture" >&2
    exit 1
  fi
  convert "$out/$name.bmp" -colors 64 -strip "PNG8:$top/docs/images/$name.png"
  echo "docs/images/$name.png: $(stat -c %s "$top/docs/images/$name.png") bytes"
done
