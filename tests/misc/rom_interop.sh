#!/usr/bin/env bash
# S-record and Intel HEX files written by the program read back exactly in SRecord's
# srec_cat and GNU objcopy, and the files those tools write read back exactly in the
# program. Usage: rom_interop.sh WINE ROM_TOOL_EXE (WINEPREFIX etc. from ctest).
set -u
wine=$1
tool=$2
. "$(dirname "$0")/../support/native_check.sh"
native_check_start rom_interop srec_cat objcopy cmp

# Wine's service processes inherit the output handles of the first program; a file
# keeps them away from ctest's pipe.
rom_tool() { "$wine" "$tool" "$@" >>tool.log 2>&1 </dev/null; }

# Random bytes with a run of 0xFF, sizes that end inside a record.
head -c 70001 /dev/urandom > in.bin
head -c 300 /dev/zero | tr '\0' '\377' >> in.bin

for offset in 0 FFF8 FFFF3 100000 150000 FFFFF0 1234567 7FFFFF0; do
  dec=$((16#$offset))
  cap=$(printf '%X' $((dec + 0x20000)))
  # --- written here, read there
  for fmt in mot hex; do
    if ! rom_tool write $fmt in.bin out.$fmt $offset "interop"; then
      fail "write $fmt at $offset"; continue
    fi
    if [ $fmt = mot ]; then in_opt=""; else in_opt="-intel"; fi
    if ! srec_cat out.$fmt $in_opt -offset -$dec -o sc.bin -binary 2>sc.err; then
      fail "srec_cat cannot read $fmt at $offset: $(cat sc.err)"
    elif ! cmp -s sc.bin in.bin; then
      fail "srec_cat reads other bytes from $fmt at $offset"
    fi
    if [ $fmt = mot ]; then bfd=srec; else bfd=ihex; fi
    if ! objcopy -I $bfd -O binary out.$fmt oc.bin 2>oc.err; then
      fail "objcopy cannot read $fmt at $offset: $(cat oc.err)"
    elif ! cmp -s oc.bin in.bin; then
      fail "objcopy reads other bytes from $fmt at $offset"
    fi
    # objcopy's binary output starts at the lowest address: check that address too.
    objcopy -I $bfd -O srec --srec-forceS3 out.$fmt low.s3 2>/dev/null
    low=$(grep -m1 '^S3' low.s3 | cut -c5-12)
    [ "$((16#${low:-0}))" = "$dec" ] || fail "objcopy places $fmt written at $offset at ${low:-nothing}"
  done
  # --- written there, read here
  srec_cat in.bin -binary -offset $dec -o ref.mot 2>/dev/null || fail "srec_cat write mot $offset"
  srec_cat in.bin -binary -offset $dec -o ref.hex -intel 2>/dev/null || fail "srec_cat write hex $offset"
  objcopy -I binary -O srec --change-addresses $dec in.bin ref2.mot 2>/dev/null || fail "objcopy write mot $offset"
  objcopy -I binary -O ihex --change-addresses $dec in.bin ref2.hex 2>/dev/null || fail "objcopy write hex $offset"
  for ref in ref.mot ref.hex ref2.mot ref2.hex; do
    fmt=${ref##*.}
    if ! rom_tool read $fmt $ref back.bin $offset $cap; then
      fail "cannot load $ref (from offset $offset): $(tail -n 3 tool.log)"
    elif ! cmp -s back.bin in.bin; then
      fail "other bytes loaded from $ref (offset $offset)"
    fi
  done
done

native_check_end
