#!/bin/sh
# Runs one test program under Wine for ctest: usage wine_test.sh WINE PROGRAM [ARGS...].
# Wine's own service processes, started by whichever program comes first, inherit
# that program's output handles and outlive it; writing to a file instead of ctest's
# pipe keeps ctest from waiting on them.
wine=$1
shift
out=$(mktemp)
"$wine" "$@" >"$out" 2>&1 </dev/null
rc=$?
cat "$out"
rm -f "$out"
exit $rc
