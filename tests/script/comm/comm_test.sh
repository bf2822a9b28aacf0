#!/usr/bin/env bash
# The communication libraries against real peers; run by tests/support/isolated_net.sh
# (loopback only; COM7 echoes). Peers here: a socat TCP echo, a perl UDP echo, a socat TCP
# client for the server test, tcp_hold.exe where a connect hangs. Each group of Lua
# files runs in one lua_run.exe process, whose output must be the expected lines.
# usage: comm_test.sh WINE LUA_RUN TCP_HOLD
set -u
wine=$1 lua_run=$2 tcp_hold=$3
cd "$(dirname "$0")"
work=$(mktemp -d)
bin=$(dirname "$lua_run")
export DOVRA_BIN="Z:${bin//\//\\}"
failed=0

pids=()
socat TCP-LISTEN:47401,reuseaddr,fork PIPE &
pids+=($!)
# The UDP echo answers each datagram in the order they came, from one socket (a
# forking echo may answer a later datagram first).
perl -MIO::Socket::INET -e '
  my $s = IO::Socket::INET->new(LocalPort => 47402, Proto => "udp") or die "udp echo: $!";
  open(my $f, ">", $ARGV[0]) or die; print $f "echoing\n"; close $f;
  while (1) { my $peer = $s->recv(my $d, 65536); $s->send($d, 0, $peer) if defined $peer; }' "$work/udp_echo" &
pids+=($!)
"$wine" "$tcp_hold" 47404 120 >"$work/hold" 2>/dev/null &
pids+=($!)
for i in $(seq 600); do grep -q holding "$work/hold" 2>/dev/null && break; sleep 0.05; done
for i in $(seq 600); do grep -q echoing "$work/udp_echo" 2>/dev/null && break; sleep 0.05; done

# lua_run's output without carriage returns and with the scripts' positions cut,
# stop times as "N".
run() {
  "$wine" "$lua_run" "$@" >"$work/raw" 2>"$work/err"
  rc=$?
  tr -d '\r' <"$work/raw" | sed -E 's#[^ ]*\.lua:[0-9]+: ##g; s#^stopped in [0-9]+ ms$#stopped in N ms#' >"$work/out"
}

# expect NAME LUA_RUN_ARGS... with the expected lines on standard input.
expect() {
  local name=$1
  shift
  cat >"$work/want"
  run "$@"
  if [ $rc -ne 0 ]; then
    echo "FAIL $name: exit code $rc"; cat "$work/err"; failed=1
  fi
  if ! diff -u "$work/want" "$work/out" >"$work/diff"; then
    echo "FAIL $name:"; cat "$work/diff"; failed=1
  else
    echo "ok $name"
  fi
}

# A stop must end the run without waiting for what the run waits for (a read of
# 60 s, a connect held 120 s, a command of 30 s); the limit leaves room for a busy
# machine and still lies far below those.
stop_time_ok() {
  local ms
  ms=$(tr -d '\r' <"$work/raw" | sed -nE 's/^stopped in ([0-9]+) ms$/\1/p')
  if [ -z "$ms" ] || [ "$ms" -ge 10000 ]; then
    echo "FAIL $1: stopped in '${ms}' ms"; failed=1
  fi
}

expect arguments ./arguments.lua <<'OUT'
tcp read before start: ok
udp read_table before start: ok
sci read_line before start: ok
icmp write before start: ok
stop before start: ok
udp start, 3 arguments: ok
udp start, 6 arguments: ok
udp start, string port: ok
udp start, string ttl: ok
tcp start, 3 arguments: ok
tcp start, number host: ok
sci start, 5 arguments: ok
sci start, string baud: ok
icmp start, 1 argument: ok
icmp start, boolean ttl: ok
execute, no argument: ok
execute, number: ok
putenv, two: ok
putenv, table: ok
OUT

expect eui ./eui.lua <<'OUT'
execute: ok
putenv: ok
a child sees it: ok
putenv without =: ok
putenv without a name: ok
OUT

expect "tcp client, then the next run" ./tcp_client.lua ./tcp_next.lua <<'OUT'
nobody listens: ok
failed start leaves it stopped: ok
start: ok
nothing arrived: ok
write numbers, strings, tables: ok
all of it echoed: ok
read_line: ok
read starts with what read_line kept: ok
read_line 13: ok
read_line 13 again: ok
nothing pending: ok
a whole line with a zero byte: ok
read_table: ok
table with a string: ok
its first byte went out: ok
restart: ok
nothing of the earlier link: ok
read in the next run: ok
read after stop: ok
OUT

# The server's peer: connects (retrying until the server listens), says hello and
# keeps the first 4 bytes it gets.
socat TCP:127.0.0.1:47403,retry=600,interval=0.05 SYSTEM:"echo hello; head -c 4 >$work/reply" &
client=$!
expect "tcp server" ./tcp_server.lua <<'OUT'
server start: ok
the client said hello: ok
answer: ok
the client left: nothing to write to: ok
OUT
wait $client
[ "$(cat "$work/reply" 2>/dev/null)" = back ] || { echo "FAIL tcp server: the client got '$(cat "$work/reply" 2>/dev/null)'"; failed=1; }

expect udp ./udp.lua <<'OUT'
unicast start: ok
write: ok
unicast echo: ok
broadcast start, any host: ok
broadcast echo: ok
multicast start: ok
multicast to itself: ok
unknown host: ok
held local port: ok
stopped after the failed start: ok
OUT

expect icmp ./icmp.lua <<'OUT'
start: ok
write: ok
two packets: ok
own request first: ok
then the reply: ok
unknown host: ok
OUT

expect serial ./serial.lua <<'OUT'
COM99: ok
byte size 9: ok
COM7: ok
write: ok
echo: ok
read_line: ok
read_line again: ok
OUT

expect "ending with all four links open" ./all_open.lua <<'OUT'
sci: ok
tcp: ok
udp: ok
icmp: ok
OUT

for what in read connect execute; do
  expect "stop during $what" -stop 300 ./stop_$what.lua <<'OUT'
interrupted!
stopped in N ms
OUT
  stop_time_ok "stop during $what"
done

# Four idle links and a read of 3 s cost about what an instant read costs.
cpu() {
  local TIMEFORMAT=%3U+%3S
  { time DOVRA_IDLE_MS=$1 "$wine" "$lua_run" ./idle.lua >/dev/null 2>&1; } 2>&1 | tail -1 |
    awk -F+ '{ print $1 + $2 }'
}
short=$(cpu 0)
long=$(cpu 3000)
if ! awk -v l="$long" -v s="$short" 'BEGIN { exit !(l - s < 0.6) }'; then
  echo "FAIL idle links: ${long} s of processor time for a 3 s read, ${short} s for none"; failed=1
else
  echo "ok idle links (${long} s against ${short} s)"
fi

for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
wait 2>/dev/null
rm -rf "$work"
exit $failed
