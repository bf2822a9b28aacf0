# Shared settings of the run and test scripts (sourced, not run).
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEARCH=win32
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8

configure_and_build() {
  if [ ! -f "$build/build.ninja" ]; then
    LC_ALL=C cmake -S "$top" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" >/dev/null
  fi
  LC_ALL=C cmake --build "$build" -j"$(nproc)" "$@"
}
