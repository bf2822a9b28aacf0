#!/usr/bin/env bash
# Images saved by the real programs, read back by GNU objcopy and SRecord's srec_info:
# images written by objcopy (S-record with S7 or S8, Intel HEX with a type 03 or 05
# start record, and one without a start address) are opened in dovra2.exe and
# dovra.exe, a byte is typed over, and the image is saved with only the marked loaded
# ranges or whole. The saved image holds every byte of the loaded one except the
# typed one, lines of zeros included, and the same start address; after a save of
# the marked ranges closing asks to save changes, after a whole save it does not.
# Usage: image_saves.sh WINE IMAGE_SAVE_DRIVER_EXE (WINEPREFIX etc. from ctest).
set -u
wine=$1
driver=$2
. "$(dirname "$0")/../support/native_check.sh"
native_check_start image_saves objcopy srec_info cmp

windows_path() { local p=${1//\//\\}; echo "Z:$p"; }

# Firmware-like bytes at 0x10000: text, whole lines of zeros, erased flash.
{
  printf 'ROM-IMAGE-START!'
  head -c 32 /dev/zero
  printf 'middle-of-image!'
  head -c 16 /dev/zero | tr '\0' '\377'
  head -c 48 /dev/zero
  printf 'tail'
} > in.bin

# name, objcopy format, objcopy options (the start address decides the record).
cases=(
  "s7 srec --srec-forceS3 --set-start=0x080061D0"
  "s8 srec --set-start=0x000100C4"
  "ihex03 ihex --set-start=0x000100C4"
  "ihex05 ihex --set-start=0x080061D0"
  "nostart srec"
)

start_of() { srec_info "$1" $2 2>&1 | grep -i 'start address' | tr -s ' '; }

for c in "${cases[@]}"; do
  read -r name bfd options <<<"$c"
  # shellcheck disable=SC2086
  objcopy -I binary -O $bfd --change-section-address .data+0x10000 $options in.bin "$name.img" ||
    { fail "objcopy cannot write $name"; continue; }
  if [ $bfd = ihex ]; then info_opt=-intel; else info_opt=; fi
  # Bytes the file does not hold read as erased flash (0xFF), or as zeros where a
  # whole save may leave lines of zeros out as gaps.
  objcopy -I $bfd -O binary --gap-fill 0xFF "$name.img" "$name.marks.bin"
  objcopy -I $bfd -O binary "$name.img" "$name.whole.bin"
  want_start=$(start_of "$name.img" "$info_opt")
  if [ $name != nostart ] && [ -z "$want_start" ]; then fail "$name: srec_info sees no start address"; fi
  for program in dovra2.exe dovra.exe; do
    for mode in marks whole; do
      what="$program $name $mode"
      cp "$name.img" saved.img
      "$wine" "$driver" "$program" "$(windows_path "$work/settings.ini")" "$(windows_path "$work/saved.img")" \
        $mode >driver.log 2>&1 </dev/null
      if ! grep -q '^close: ' driver.log; then
        fail "$what: $(tr -d '\r' <driver.log | tail -n 2)"
        continue
      fi
      if [ $mode = marks ]; then expected="close: asked"; else expected="close: not asked"; fi
      grep -q "^$expected" driver.log || fail "$what: $(tr -d '\r' <driver.log | grep '^close')"
      if [ $mode = marks ]; then gap=0xFF; else gap=0; fi
      if ! objcopy -I $bfd -O binary --gap-fill $gap saved.img saved.bin 2>oc.err; then
        fail "$what: objcopy cannot read the saved image: $(cat oc.err)"
        continue
      fi
      loaded=$name.$mode.bin
      if [ "$(stat -c %s saved.bin)" != "$(stat -c %s "$loaded")" ]; then
        fail "$what: $(stat -c %s saved.bin) bytes saved of $(stat -c %s "$loaded")"
      fi
      changed=$(cmp -l "$loaded" saved.bin 2>/dev/null | wc -l)
      [ "$changed" = 1 ] || fail "$what: $changed bytes differ from the loaded image (the typed one only expected)"
      # The image keeps its place: the first record's address is the loaded one's.
      objcopy -I $bfd -O srec --srec-forceS3 saved.img low.s3 2>/dev/null
      low=$(grep -m1 '^S3' low.s3 | cut -c5-12)
      [ "$low" = 00010000 ] || fail "$what: saved from ${low:-nothing} on"
      got_start=$(start_of saved.img "$info_opt")
      [ "$got_start" = "$want_start" ] || fail "$what: start address '${got_start}', loaded '${want_start}'"
    done
  done
done

native_check_end
