#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine (as root),
# builds Lua 5.2 and Boost.Thread for mingw into build/deps, and creates the Wine
# prefix in build/wine. Safe to run again: each step is skipped when already done.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"
deps="$build/deps"
mkdir -p "$deps"

need_pkgs=(mingw-w64 g++-mingw-w64-i686-posix libz-mingw-w64-dev libboost-dev googletest
           cmake ninja-build wine wine32:i386 xvfb xauth locales fonts-ipafont-gothic fonts-motoya-l-cedar
           clang libclang-rt-14-dev zlib1g-dev xz-utils imagemagick x11-utils
           binutils srecord socat iproute2 util-linux)

missing=()
for p in "${need_pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Japanese locale, so that Wine's ANSI code page is 932 as on the users' machines.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP.utf8$'; then
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'ja_JP.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen
fi

# Boost headers seen through a folder of their own, never /usr/include itself.
mkdir -p "$deps/boost-include"
[ -e "$deps/boost-include/boost" ] || ln -s /usr/include/boost "$deps/boost-include/boost"

# Sources of Lua 5.2 and Boost 1.74 from Debian's source packages.
src="$deps/src"
if [ ! -f "$deps/lib/liblua52.a" ] || [ ! -f "$deps/lib/libboost_thread.a" ]; then
  mkdir -p "$src/apt/lists/partial"
  if ! ls "$src"/lua5.2_5.2.4.orig.tar.gz >/dev/null 2>&1 || ! ls "$src"/boost1.74_1.74.0*.orig.tar.xz >/dev/null 2>&1; then
    uris=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources)
    cat > "$src/apt/src.sources" <<SRC
Types: deb-src
URIs: $uris
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    O=(-o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$src/apt" -o "Dir::State::Lists=$src/apt/lists")
    apt-get "${O[@]}" update -q
    (cd "$src" && apt-get "${O[@]}" source --download-only lua5.2 boost1.74)
  fi
fi

CC=i686-w64-mingw32-gcc-posix
CXX=i686-w64-mingw32-g++-posix
AR=i686-w64-mingw32-ar
mkdir -p "$deps/lib" "$deps/include/lua"

# Lua is compiled as C++ so that a Lua error unwinds C++ frames as an exception
# instead of a longjmp past destructors. Its symbols therefore have C++ linkage:
# include <lua/lua.h>, <lua/lualib.h> and <lua/lauxlib.h> directly, never an
# extern "C" wrapper.
if [ ! -f "$deps/lib/liblua52.a" ]; then
  echo "setup: building Lua 5.2 for mingw"
  rm -rf "$deps/lua-build" && mkdir -p "$deps/lua-build"
  tar -xzf "$src"/lua5.2_5.2.4.orig.tar.gz -C "$deps/lua-build"
  ldir=$(echo "$deps"/lua-build/lua*/src)
  objs=(); pids=()
  for f in "$ldir"/*.c; do
    b=$(basename "$f" .c)
    [ "$b" = lua ] || [ "$b" = luac ] && continue
    $CXX -x c++ -O2 -DLUA_COMPAT_ALL -c "$f" -o "$deps/lua-build/$b.o" &
    pids+=($!)
    objs+=("$deps/lua-build/$b.o")
  done
  for p in "${pids[@]}"; do wait "$p"; done
  $AR rcs "$deps/lib/liblua52.a" "${objs[@]}"
  cp "$ldir"/lua.h "$ldir"/luaconf.h "$ldir"/lualib.h "$ldir"/lauxlib.h "$deps/include/lua/"
fi

if [ ! -f "$deps/lib/libboost_thread.a" ]; then
  echo "setup: building Boost.Thread for mingw"
  rm -rf "$deps/bt-build" && mkdir -p "$deps/bt-build"
  tar -xJf "$src"/boost1.74_1.74.0*.orig.tar.xz -C "$deps/bt-build" --wildcards '*/libs/thread/src/*'
  tsrc=$(echo "$deps"/bt-build/*/libs/thread/src)
  objs=(); pids=()
  for f in win32/thread.cpp win32/tss_dll.cpp win32/tss_pe.cpp win32/thread_primitives.cpp future.cpp; do
    o="$deps/bt-build/$(basename "$f" .cpp).o"
    $CXX -std=gnu++17 -O2 -DBOOST_THREAD_BUILD_LIB -DBOOST_THREAD_USE_LIB -isystem "$deps/boost-include" \
      -c "$tsrc/$f" -o "$o" &
    pids+=($!)
    objs+=("$o")
  done
  for p in "${pids[@]}"; do wait "$p"; done
  $AR rcs "$deps/lib/libboost_thread.a" "${objs[@]}"
fi

# Wine prefix inside the build tree.
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEARCH=win32
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "setup: creating the Wine prefix"
  LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
fi
# Under Xvfb there is no window manager: with managed windows Wine waits for one
# each time a framed window closes. Unmanaged windows close at once.
if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
fi
# A program that crashes prints its backtrace and ends, instead of waiting for
# somebody to close Wine's crash dialog on a display nobody sees.
if ! grep -q '"ShowCrashDialog"=dword:00000000' "$WINEPREFIX/user.reg" 2>/dev/null; then
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
fi
# Dialogs, captions and panes in the font of the manual's pictures.
sh "$top/scripts/wine_fonts.sh"
echo "setup: ready"
