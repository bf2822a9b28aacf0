#!/bin/sh
# Gives the Wine prefix in WINEPREFIX the fonts that the manual's pictures show
# (scripts/setup.sh runs it on the prefix that run.sh, test.sh and screenshots.sh
# use). Wine draws the dialog fonts (MS Shell Dlg, which is also the caption and
# menu font, and MS UI Gothic) with IPA Gothic, whose small sizes leave out
# underscores ("fw_header" shows as "fw header"): IPA PGothic draws every
# character. The prefix has no FixedSys and no System font of its own (the view,
# its character column and the find dialog's byte editors ask for FixedSys, the
# Command pane for System): Wine would take IPA Gothic for them too. They get
# Motoya L Cedar, a fixed-pitch font with the Japanese characters, which draws
# every ASCII character at every size, its half-width characters as wide as the
# width the font gives for its cells. Skipped when the prefix has them already.
set -e
substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
pairs="MS Shell Dlg=IPAPGothic|MS UI Gothic=IPAPGothic|FixedSys=MotoyaLCedar|System=MotoyaLCedar"
missing=0
IFS='|'
for pair in $pairs; do
  grep -qx "\"${pair%%=*}\"=\"${pair#*=}\"" "$WINEPREFIX/system.reg" 2>/dev/null || missing=1
done
[ $missing = 1 ] || exit 0
echo "setup: giving the Wine prefix's dialog fonts IPA PGothic, FixedSys and System Motoya L Cedar"
# In the programs' locale: Wine started under another code page sets MS Shell Dlg
# back to that code page's own font.
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
for pair in $pairs; do
  wine reg add "$substitutes" /v "${pair%%=*}" /d "${pair#*=}" /f >/dev/null 2>&1
done
# The server writes the registry out when it ends; a program started later then
# gets a server of its own display.
timeout 30 wineserver -w 2>/dev/null || true
