# Shared by the scripts that check the programs' files with native tools (sourced):
#   native_check_start NAME TOOL...  stops unless every tool is there, then enters
#                                     a fresh work folder removed at exit
#   fail TEXT...                      reports one failure and counts it
#   native_check_end                  the closing line; the exit status tells
native_check_start() {
  check_name=$1
  shift
  for t in "$@"; do
    command -v "$t" >/dev/null || { echo "$check_name: $t missing (scripts/setup.sh installs it)"; exit 1; }
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cd "$work" || exit 1
  failures=0
}

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

native_check_end() {
  [ "$failures" -eq 0 ] && echo "$check_name: all files agree" || echo "$check_name: $failures failures"
  [ "$failures" -eq 0 ]
}
