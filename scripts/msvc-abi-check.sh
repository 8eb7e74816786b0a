#!/usr/bin/env bash
# Proves the sources build with Visual Studio's compiler for the MSVC ABI:
# every translation unit (the add-ins, the console tools, platform/'s Win32
# side, the simulated host, the tests) and the resource scripts, compiled
# through the CMake files' MSVC branch with clang-cl, against our stand-in
# headers. Then the real-host configuration's search for the host's SDK:
# nothing found stops configure naming the folders it tried; an SDK under
# either of the host's folder names is found and the install prefix is its
# add-in folder. Nothing links here: there is no MSVC runtime and no host
# core.lib.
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

# The SDK's folder as the host installs it, with our headers in place of its
# own and an empty core.lib (nothing links here).
appdata=$root/build/msvc-abi-sdk-appdata
rm -rf "$appdata"
mkdir -p "$appdata/empty"
sdk_check() {  # description, APPDATA, expected: "fails: TEXT..." or "prefix: FOLDER"
  local what=$1 where=$2 expected=$3 log=build/msvc-abi-sdk-configure.log rc=0
  APPDATA=$where cmake --preset msvc-abi-sdk --fresh > "$log" 2>&1 || rc=$?
  case $expected in
    fails:*)
      local text=${expected#fails: }
      if [ $rc -ne 0 ] && grep -qF "$where/Autodesk/Autodesk Fusion/API/CPP" "$log" &&
        grep -qF "$where/Autodesk/Autodesk Fusion 360/API/CPP" "$log" && grep -qF "$text" "$log"; then
        echo "== msvc-abi-sdk: $what: configure stops naming both folders"
      else
        cat "$log"; echo "FAILED: msvc-abi-sdk: $what"; status=1
      fi ;;
    prefix:*)
      local prefix
      prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' build/msvc-abi-sdk/CMakeCache.txt 2>/dev/null || true)
      if [ $rc -eq 0 ] && [ "$prefix" = "${expected#prefix: }" ]; then
        echo "== msvc-abi-sdk: $what: found, installs into $prefix"
      else
        cat "$log"; echo "FAILED: msvc-abi-sdk: $what (install prefix '$prefix')"; status=1
      fi ;;
  esac
}
sdk_check "no SDK" "$appdata/empty" "fails: The host's SDK was not found"
for host in "Autodesk Fusion 360" "Autodesk Fusion"; do
  home=$appdata/$host-only
  mkdir -p "$home/Autodesk/$host/API/CPP/lib"
  mkdir -p "$home/Autodesk/$host/API/CPP/include"
  cp -r host/include/Core "$home/Autodesk/$host/API/CPP/include/"
  : > "$home/Autodesk/$host/API/CPP/lib/core.lib"
  sdk_check "SDK under \"$host\"" "$home" "prefix: $home/Autodesk/$host/API/AddIns"
done

# A build for users reads no environment variable that could send its
# requests elsewhere; only a test build (VRELOK_TEST_HOOKS, as in msvc-abi) does.
hooks_in() {  # build folder: the hooks' variable names found in its two objects
  local objs
  objs=$(ninja -C "$1" -t targets all | sed -n 's/^\(.*\(service_hosts\|http_fetch\)\.cpp\.obj\): .*/\1/p')
  # shellcheck disable=SC2086
  ninja -C "$1" $objs > /dev/null || return 1
  for o in $objs; do strings -a "$1/$o"; done | { grep -oE 'VRELOK_(SERVICES_HOST|TEST_AUTHORITY)' || true; } |
    sort -u | tr '\n' ' '
}
user_build=$(hooks_in build/msvc-abi-sdk || echo "(compile failed)")
test_build=$(hooks_in build/msvc-abi || echo "(compile failed)")
if [ -z "$user_build" ] && [ "$test_build" = "VRELOK_SERVICES_HOST VRELOK_TEST_AUTHORITY " ]; then
  echo "== msvc-abi-sdk: the build for users reads neither VRELOK_SERVICES_HOST nor VRELOK_TEST_AUTHORITY"
else
  echo "FAILED: the environment hooks: build for users '$user_build', test build '$test_build'"
  status=1
fi
exit $status
