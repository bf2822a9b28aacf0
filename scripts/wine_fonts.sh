#!/bin/sh
# Gives the Wine prefix in WINEPREFIX the dialog font that the manual's pictures
# show (scripts/setup.sh runs it on the prefix that run.sh, test.sh and
# screenshots.sh use). Wine draws the dialog fonts (MS Shell Dlg, which is also the
# caption and menu font, and MS UI Gothic) with IPA Gothic, whose small bitmaps
# leave out underscores ("fw_header" shows as "fw header"); IPA PGothic draws every
# character. Skipped when the prefix has it already.
set -e
substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
faces="MS Shell Dlg|MS UI Gothic"
missing=0
IFS='|'
for face in $faces; do
  grep -qx "\"$face\"=\"IPAPGothic\"" "$WINEPREFIX/system.reg" 2>/dev/null || missing=1
done
[ $missing = 1 ] || exit 0
echo "setup: drawing the dialog fonts of the Wine prefix with IPA PGothic"
# In the programs' locale: Wine started under another code page sets MS Shell Dlg
# back to that code page's own font.
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
for face in $faces; do
  wine reg add "$substitutes" /v "$face" /d IPAPGothic /f >/dev/null 2>&1
done
# The server writes the registry out when it ends; a program started later then
# gets a server of its own display.
timeout 30 wineserver -w 2>/dev/null || true
