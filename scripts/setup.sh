#!/usr/bin/env bash
# Prepares a fresh Debian 12 machine (as root, no standard input) for every build
# and test of the project, and builds the Windows copies of the dependencies into
# build/deps once. Safe to run again: finished steps are skipped.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/build/deps"
mkdir -p "$deps/src"
say() { printf '[setup] %s\n' "$*" >&2; }
export DEBIAN_FRONTEND=noninteractive

packages=(
  build-essential cmake ninja-build pkg-config python3 dpkg-dev patch xz-utils file
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev
  wine wine64 wine32:i386 xvfb x11-apps imagemagick fonts-liberation
  libspdlog-dev libfmt-dev libcurl4-openssl-dev zlib1g-dev
  googletest libgtest-dev libcpp-httplib-dev libssl-dev
  zip p7zip-full tmux
  # The check of the Windows CI workflow reads its YAML.
  python3-yaml
  # The MSVC-ABI compile check: clang-cl, LLVM's tools, libc++ for MSVC's
  # library and Wine's headers for the C runtime's and the Windows SDK's.
  clang-14 lld-14 llvm-14 libc++-14-dev libwine-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done

src_list=/etc/apt/sources.list.d/vrelok-src.sources
need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  say "adding the i386 architecture (32-bit Wine)"
  dpkg --add-architecture i386
  need_update=1
fi
if [ ! -f "$src_list" ]; then
  # Source packages of curl and zlib come from the same archive as the binaries.
  say "adding deb-src entries"
  sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$src_list"
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ $need_update = 1 ]; then
  say "apt-get update"
  apt-get update -qq || say "apt-get update reported errors; going on with what is reachable"
fi
if [ ${#missing[@]} -gt 0 ]; then
  say "installing: ${missing[*]}"
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Access-denied behaviour can only be tested without root's rights: Wine run
# as root writes to read-only files.
if ! id vrelok-tester >/dev/null 2>&1; then
  say "adding the unprivileged user vrelok-tester for access-denied tests"
  useradd --system --create-home --home-dir /var/lib/vrelok-tester --shell /usr/sbin/nologin vrelok-tester
fi

# --- sources from Debian ---------------------------------------------------
fetch_source() {  # name [fallback version]: prints the unpacked folder
  local name=$1 fallback=${2:-}
  if ! ls -d "$deps/src/$name"-[0-9]*/ >/dev/null 2>&1; then
    say "fetching Debian's $name source package"
    # The security suite's index can name a version its pool no longer serves.
    (cd "$deps/src" && { apt-get source -qq "$name" >/dev/null 2>&1 ||
      { [ -n "$fallback" ] && apt-get source -qq "$name=$fallback" >/dev/null 2>&1; }; }) ||
      { say "could not fetch the $name source package"; exit 1; }
  fi
  ls -d "$deps/src/$name"-[0-9]*/ | head -n 1
}

# minizip: Debian's sources with decryption switched back on (Debian forces
# NOUNCRYPT), plus Debian's fix for the zip.c overflow from the minizip package.
mz="$deps/minizip"
if [ ! -f "$mz/.done" ]; then
  zsrc=$(fetch_source zlib 1:1.2.13.dfsg-1)
  msrc=$(fetch_source minizip 1.1-8)
  mkdir -p "$mz"
  cp "$zsrc"/contrib/minizip/{unzip.c,unzip.h,zip.c,zip.h,ioapi.c,ioapi.h,iowin32.c,iowin32.h,crypt.h} "$mz/"
  sed -i '/^#ifndef NOUNCRYPT$/,/^#endif$/{/#define NOUNCRYPT/d}' "$mz/unzip.c"
  if grep -q '^ *# *define NOUNCRYPT' "$mz/unzip.c"; then
    say "could not enable decryption in minizip"; exit 1
  fi
  patch -s -p1 -d "$mz" < "$msrc/debian/patches/CVE-2023-45853.patch"
  touch "$mz/.done"
fi

# zlib's headers alone, for the MSVC-ABI compile check (the mingw builds take
# the mingw package's).
zinc="$deps/zlib-include"
if [ ! -f "$zinc/.done" ]; then
  zsrc=$(fetch_source zlib 1:1.2.13.dfsg-1)
  mkdir -p "$zinc"
  cp "$zsrc"/zlib.h "$zsrc"/zconf.h "$zinc/"
  touch "$zinc/.done"
fi

# spdlog and fmt headers for the mingw compilers, which must never see /usr/include.
inc="$deps/mingw-include"
if [ ! -f "$inc/.done" ]; then
  mkdir -p "$inc"
  cp -r /usr/include/spdlog /usr/include/fmt "$inc/"
  touch "$inc/.done"
fi

build_gtest() {  # arch triplet-prefix, output
  local tc=$1 out=$2
  [ -f "$out/.done" ] && return
  say "building GoogleTest for $(basename "$out" | sed 's/-gtest//')"
  cmake -S /usr/src/googletest -B "$deps/build-$(basename "$out")" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$tc.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -Dgtest_force_shared_crt=ON -DCMAKE_INSTALL_PREFIX="$out" >/dev/null
  cmake --build "$deps/build-$(basename "$out")" --target install >/dev/null
  touch "$out/.done"
}
build_gtest mingw-w64-x86_64 "$deps/win64-gtest"
build_gtest mingw-w64-i686 "$deps/win32-gtest"

curl_out="$deps/win64-curl"
if [ ! -f "$curl_out/.done" ]; then
  csrc=$(fetch_source curl)
  say "building libcurl for Windows (Schannel), about a minute"
  cmake -S "$csrc" -B "$deps/build-win64-curl" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$curl_out" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DHTTP_ONLY=ON \
    -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none \
    -DCURL_ZLIB=OFF -DUSE_LIBIDN2=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF \
    -DCURL_DISABLE_LDAP=ON -DUSE_NGHTTP2=OFF -DENABLE_MANUAL=OFF >/dev/null
  cmake --build "$deps/build-win64-curl" --target install >/dev/null
  touch "$curl_out/.done"
fi
say "ready"
