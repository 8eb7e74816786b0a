#!/usr/bin/env bash
# kernel32 file-system calls per archive entry of the Windows build: fusion-sim.exe
# under Wine installs a string-table archive of 20 and one of 60 small entries
# (the Czech button), traced with WINEDEBUG=+relay; the calls of the 40 extra
# entries, divided by 40, are what one entry costs. Results in
# build/bench-results/win32-calls.md.
#   usage: bench/win32_calls.sh [WIN64_BUILD_DIR]
# Without a folder, build/win64 is built first (Vrelok, fusion-sim, vrelok-pack);
# a folder given is used as it is (for instance the build of an earlier commit).
set -euo pipefail
BUILD=${1:+$(cd "$1" && pwd)}
cd "$(dirname "$0")/.."
ROOT=$PWD
WORK=$ROOT/build/bench-win32-calls
OUT=$ROOT/build/bench-results
if [ -z "$BUILD" ]; then
  BUILD=$ROOT/build/win64
  cmake --preset win64 >/dev/null
  cmake --build --preset win64 --target Vrelok fusion-sim vrelok-pack >/dev/null
fi

# The kernel32 functions that reach the file system.
CALLS='CreateFileW|CreateFileA|ReadFile|WriteFile|SetFilePointer|SetFilePointerEx|GetFileSize|GetFileSizeEx'
CALLS+='|CloseHandle|GetFileAttributesW|GetFileAttributesExW|SetFileAttributesW|SetFileTime|GetFileTime'
CALLS+='|MoveFileExW|MoveFileW|DeleteFileW|CreateDirectoryW|RemoveDirectoryW|FindFirstFileExW|FindFirstFileW'
CALLS+='|FindNextFileW|FindClose|FlushFileBuffers|SetEndOfFile|GetFileType|GetFileInformationByHandle'
CALLS+='|SetFileInformationByHandle|ReadFileEx|WriteFileEx'

scripts/wine-session start
trap 'scripts/wine-session stop' EXIT
win() { WINEPREFIX="$ROOT/build/wineprefix" WINEDEBUG=-all winepath -w "$1" 2>/dev/null; }

rm -rf "$WORK"
mkdir -p "$WORK" "$OUT"
# install N [TRACE]: the profile staged afresh with an archive of N small
# entries, then the run, traced when TRACE is 1; prints the number of traced
# file-system calls.
install() {
  local n=$1 trace=${2:-1} profile=$WORK/profile-$1
  rm -rf "$profile" "$WORK/content-$n"
  local production=$profile/AppData/Local/Autodesk/webdeploy/production/2026.02.0.bbbb
  local addins="$profile/AppData/Roaming/Autodesk/Autodesk Fusion 360/API/AddIns"
  mkdir -p "$production" "$addins" "$profile/AppData/Roaming/Quorva" "$WORK/content-$n/cs-CZ"
  cp -r "$ROOT/staging/sample/host-build/." "$production/"
  cp -r "$BUILD/addins/Vrelok" "$addins/"
  printf 'V1.5.0\r\n' > "$addins/Vrelok/version.txt"
  for i in $(seq -w 1 "$n"); do
    printf '<?xml version="1.0" encoding="utf-8"?>\n<strings id="%s">Soubor %s</strings>\n' "$i" "$i" \
      > "$WORK/content-$n/cs-CZ/strings$i.xml"
  done
  scripts/wine-run "$BUILD/bin/vrelok-pack.exe" "$(win "$profile/AppData/Roaming/Quorva/quorvafu.zip")" \
    "$(win "$WORK/content-$n")" >/dev/null
  WINEDEBUG=$([ "$trace" = 1 ] && echo +relay || echo -all) scripts/wine-run "$BUILD/bin/fusion-sim.exe" --cwd "$(win "$production")" \
    --profile "$(win "$profile")" start "$(win "$addins/Vrelok")" press czechLanguageAddIn stop Vrelok \
    > "$WORK/run-$n.txt" 2> "$WORK/relay-$n.txt"
  grep -q 'Instalace češtiny proběhla úspěšně' "$WORK/run-$n.txt" ||
    { echo "win32_calls.sh: the installation of $n entries did not succeed (see $WORK/run-$n.txt)" >&2; exit 1; }
  [ "$(find "$production/StringTable/cs-CZ" -name 'strings*.xml' | wc -l)" -eq "$n" ] ||
    { echo "win32_calls.sh: not all $n entries were unpacked" >&2; exit 1; }
  [ "$trace" = 1 ] || return 0
  grep -E ":Call (KERNEL32|kernel32)\.($CALLS)\(" "$WORK/relay-$n.txt" |
    sed -E 's/.*:Call [A-Za-z0-9]+\.([A-Za-z0-9]+)\(.*/\1/' | sort | uniq -c | sort -rn > "$WORK/calls-$n.txt"
  awk '{ s += $1 } END { print s + 0 }' "$WORK/calls-$n.txt"
}

# Once untraced first: a first run in a prefix does work of its own.
install 20 0 >/dev/null
c20=$(install 20)
c60=$(install 60)
{
  echo "Build: $BUILD"
  echo
  echo "| Archive | kernel32 file-system calls |"
  echo "|---|---:|"
  echo "| 20 entries | $c20 |"
  echo "| 60 entries | $c60 |"
  echo "| per extra entry, (60 − 20) / 40 | $(awk -v a="$c20" -v b="$c60" 'BEGIN { printf "%.2f", (b - a) / 40 }') |"
  echo
  echo "Per extra entry, by function:"
  echo
  join -1 2 -2 2 -a 1 -a 2 -e 0 -o 0,1.1,2.1 <(sort -k2 "$WORK/calls-20.txt") <(sort -k2 "$WORK/calls-60.txt") |
    awk '{ d = ($3 - $2) / 40; if (d != 0) printf "    %-22s %6.2f\n", $1, d }' | sort -k2 -rn
} | tee "$OUT/win32-calls.md"
