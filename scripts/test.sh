#!/usr/bin/env bash
# Builds everything and runs every test: the native build with sanitizers, a
# few seconds of each fuzz target, the compile of every translation unit for
# the MSVC ABI, the output layout under a multi-configuration generator, then
# the 64-bit and 32-bit Windows builds under Wine. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh

logs="$root/build/test-logs"
mkdir -p "$logs"
passed=0
failed=0

preset() {
  local name=$1
  echo "== $name: configure and build"
  cmake --preset "$name" > "$logs/$name-configure.log" 2>&1 || { cat "$logs/$name-configure.log"; return 1; }
  cmake --build --preset "$name"
  echo "== $name: tests"
  local rc=0
  ctest --preset "$name" --parallel 2 2>&1 | tee "$logs/$name-ctest.log" || rc=$?
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$logs/$name-ctest.log" | tail -n 1 || true)
  if [ -n "$line" ]; then
    local total fails
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    fails=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
    passed=$((passed + total - fails))
    failed=$((failed + fails))
  fi
  return $rc
}

status=0
preset native || status=1
preset fuzz || status=1

echo "== msvc-abi: every translation unit compiled for the MSVC ABI"
msvc=passed
if bash scripts/msvc-abi-check.sh > "$logs/msvc-abi.log" 2>&1; then
  grep '^==' "$logs/msvc-abi.log"
else
  cat "$logs/msvc-abi.log"
  msvc=failed
  status=1
fi

echo "== multi-config: the win64 layout under Ninja Multi-Config"
if ! bash scripts/multi-config-check.sh; then
  status=1
fi

scripts/wine-session start
trap 'scripts/wine-session stop' EXIT
preset win64 || status=1
preset win32 || status=1

echo
echo "native, fuzz, win64 and win32: $passed passed, $failed failed; MSVC-ABI compile $msvc"
exit $status
