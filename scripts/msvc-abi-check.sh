#!/usr/bin/env bash
# Proves the sources build for the real host: every translation unit of the
# add-ins, the console tools and platform/'s Win32 side, and the resource
# scripts, compiled through the CMake files' MSVC branch with clang-cl for the
# MSVC ABI, against our stand-in headers in the SDK's place (VRELOK_HOST_SDK).
# Nothing links here: there is no MSVC runtime and no host core.lib.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
status=0
cmake --list-presets=all > /dev/null  # the presets file parses, Windows presets included
for preset in msvc-abi msvc-abi-x86; do
  dir=build/$preset
  cmake --preset $preset --fresh > "build/$preset-configure.log" 2>&1 || { cat "build/$preset-configure.log"; exit 1; }
  mapfile -t units < <(ninja -C "$dir" -t targets all | sed -n 's/^\(.*\.\(obj\|res\)\): .*/\1/p')
  echo "== $preset: ${#units[@]} translation units and resource scripts"
  ninja -C "$dir" -k 0 "${units[@]}" || status=1
done
exit $status
