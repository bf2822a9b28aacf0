#!/usr/bin/env bash
# The fonts of the manual's pictures in the Wine prefix (scripts/wine_fonts.sh, run
# by scripts/setup.sh). On a copy of the build's prefix with Wine's own
# substitutes, the first run gives MS Shell Dlg and MS UI Gothic to IPA PGothic and
# FixedSys and System to Motoya L Cedar, the second changes nothing, and Wine reads
# the values back in the programs' locale; the build's prefix, which scripts/run.sh
# runs the programs in, reads them too.
# usage: prefix_font.sh (WINEPREFIX: the build's prefix)
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
source "$top/tests/support/native_check.sh"
native_check_start prefix_font wine wineserver
src=$WINEPREFIX
substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
faces=("MS Shell Dlg" "MS UI Gothic" FixedSys System)
fonts=(IPAPGothic IPAPGothic MotoyaLCedar MotoyaLCedar)

# Beside the prefix, so that its files can be hard-linked.
copy="$src-prefix_font"
trap 'WINEPREFIX="$copy" wineserver -k 2>/dev/null; rm -rf "$copy" "$work"' EXIT
rm -rf "$copy"
mkdir -p "$copy"
cp -al "$src/drive_c" "$copy/"
cp -a "$src"/*.reg "$src/.update-timestamp" "$src/dosdevices" "$copy/"
# Wine's own substitutes, as a new prefix has them.
sed -i -e 's/^"MS Shell Dlg"="IPAPGothic"$/"MS Shell Dlg"="MS UI Gothic"/' \
       -e '/^"MS UI Gothic"="IPAPGothic"$/d' -e '/^"FixedSys"="MotoyaLCedar"$/d' \
       -e '/^"System"="MotoyaLCedar"$/d' "$copy/system.reg"

# The face's substitute as Wine reads it from the prefix.
substitute() {
  WINEPREFIX=$1 wine reg query "$substitutes" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v face="$2" 'index($0, face) { sub(/.*REG_SZ[ \t]*/, ""); print }'
}

if [ "$(substitute "$copy" "MS Shell Dlg")" != "MS UI Gothic" ]; then
  fail "the copy of the prefix does not start with Wine's own substitute"
fi
WINEPREFIX=$copy timeout 60 wineserver -w 2>/dev/null

# Run as set-up runs from a plain shell, whose locale is not the programs'.
fonts() { env WINEPREFIX="$copy" LANG=C.UTF-8 LC_ALL=C.UTF-8 sh "$top/scripts/wine_fonts.sh" 2>&1; }
first=$(fonts) || fail "the first run failed: $first"
[ -n "$first" ] || fail "the first run said nothing, as if the font were set already"
cp "$copy/system.reg" "$work/after-first.reg"
second=$(fonts) || fail "the second run failed: $second"
[ -z "$second" ] || fail "the second run did not skip the step: $second"
cmp -s "$copy/system.reg" "$work/after-first.reg" || fail "the second run changed the registry"
for i in "${!faces[@]}"; do
  face=${faces[$i]} font=${fonts[$i]}
  [ "$(grep -cx "\"$face\"=\"$font\"" "$copy/system.reg")" = 1 ] ||
    fail "$face is not substituted once in the copy's registry file"
  got=$(substitute "$copy" "$face")
  [ "$got" = "$font" ] || fail "Wine reads '$got' for $face in the copy"
  got=$(substitute "$src" "$face")
  [ "$got" = "$font" ] || fail "the build's prefix has '$got' for $face: run scripts/setup.sh"
done
native_check_end
