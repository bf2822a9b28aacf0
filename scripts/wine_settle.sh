#!/bin/sh
# Runs first in a test run, for the programs that use the build's Wine prefix
# (WINEPREFIX from ctest). A Wine server still alive in the prefix belongs to an
# earlier run whose X display is gone: its desktop process dies with that display,
# and programs of this run that join the server meanwhile get a desktop bound to
# the old display, then fail with X errors (BadWindow) while showing windows. Such
# a server ends by itself about two seconds after its last program; wait for that,
# and end it with what still runs in it when it does not (a command an earlier
# run's test left running, or a program started by hand on another display).
if ! timeout 5 wineserver -w 2>/dev/null; then
  echo "wine_settle: ending the Wine server left running in $WINEPREFIX"
  wineserver -k 2>/dev/null
  timeout 20 wineserver -w 2>/dev/null
fi
exit 0
