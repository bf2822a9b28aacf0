#!/usr/bin/env bash
# Runs a test program under Wine with loopback as its only network, for tests that
# talk to peers over TCP, UDP (also broadcast and multicast), ICMP and serial ports.
# usage: isolated_net.sh NAME WINE PROGRAM [ARGS...]
#
# The program runs in network and mount namespaces of its own: every address routes
# to lo, so no datagram can leave the machine, and the resolver asks 127.0.0.1, so a
# name that does not resolve fails at once. Its Wine prefix is a copy of the build's
# (files hard-linked, own registry and devices), named after NAME, so that its
# wineserver, which owns the sockets, lives in that namespace too.
# Serial peers: COM7 echoes what it gets; COM8 and COM9 are the two ends of a pty pair.
set -u
if [ "${DOVRA_ISOLATED:-}" != 1 ]; then
  exec env DOVRA_ISOLATED=1 unshare -n -m bash "$0" "$@"
fi
name=$1 wine=$2
shift 2
if ! ip link set lo up || ! ip route add default dev lo; then
  echo "isolated_net: cannot set up the loopback network" >&2
  exit 1
fi
work=$(mktemp -d)
echo "nameserver 127.0.0.1" > "$work/resolv.conf"
mount --bind "$work/resolv.conf" /etc/resolv.conf

src=$WINEPREFIX
prefix="$src-$name"
if [ ! -f "$prefix/system.reg" ]; then
  rm -rf "$prefix"
  mkdir -p "$prefix"
  cp -al "$src/drive_c" "$prefix/"
  cp -a "$src"/*.reg "$src/.update-timestamp" "$src/dosdevices" "$prefix/"
fi
export WINEPREFIX="$prefix"

pids=()
socat pty,raw,echo=0,link="$work/echo" PIPE &
pids+=($!)
socat pty,raw,echo=0,link="$work/near" pty,raw,echo=0,link="$work/far" &
pids+=($!)
for i in $(seq 600); do
  [ -e "$work/echo" ] && [ -e "$work/near" ] && [ -e "$work/far" ] && break
  sleep 0.05
done
ln -sfn "$work/echo" "$prefix/dosdevices/com7"
ln -sfn "$work/near" "$prefix/dosdevices/com8"
ln -sfn "$work/far" "$prefix/dosdevices/com9"

out="$work/out"
"$wine" "$@" >"$out" 2>&1 </dev/null
rc=$?
cat "$out"
wineserver -k 2>/dev/null
for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
wait 2>/dev/null
umount /etc/resolv.conf 2>/dev/null
rm -rf "$work"
exit $rc
