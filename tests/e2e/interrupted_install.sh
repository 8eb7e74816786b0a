#!/usr/bin/env bash
# An installation killed in the middle of unpacking, then the host's next
# start: the translation is installed whole and no temporary file is left.
# Runs the 64-bit Windows build under Wine on a staged profile.
# usage: interrupted_install.sh WIN64_BUILD_DIR
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
win64=$1
work=$(mktemp -d "$root/build/interrupted.XXXXXX")
trap 'pkill -KILL -f "$(basename "$work")" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
check() {  # description, command...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
win() { WINEPREFIX="$root/build/wineprefix" WINEDEBUG=-all winepath -w "$1" 2>/dev/null; }

profile="$work/profile"
build="$profile/AppData/Local/Autodesk/webdeploy/production/2026.02.0.cccc"
addins="$profile/AppData/Roaming/Autodesk/Autodesk Fusion 360/API/AddIns"
"$root/scripts/stage-profile.sh" "$profile" "$win64" "$(basename "$build")" >/dev/null

# String tables large enough to be caught half unpacked: stored, so packing is quick.
content="$work/content"
mkdir -p "$content/cs-CZ/data"
cp -r "$root/staging/sample/ui/cs-CZ/." "$content/cs-CZ/"
for i in 01 02 03 04 05 06 07 08 09 10 11 12; do head -c 16M /dev/urandom > "$content/cs-CZ/data/part$i.bin"; done
"$root/scripts/wine-run" "$win64/bin/vrelok-pack.exe" --stored "$(win "$profile/AppData/Roaming/Quorva/quorvafu.zip")" \
  "$(win "$content")"

sim() {  # output file, steps...
  local out=$1
  shift
  "$root/scripts/wine-run" "$win64/bin/fusion-sim.exe" --cwd "$(win "$build")" --profile "$(win "$profile")" "$@" \
    > "$out" 2>&1
}
parts() { find "$profile" -name '*.vrelok-part'; }

# 1. The first online report starts the installation; it is killed once a file is half written.
sim "$work/start1.txt" start "$(win "$addins/Vrelok")" online stop Vrelok &
runner=$!
for _ in $(seq 600); do
  [ -n "$(find "$build/StringTable" -path '*/data/.vrelok-part' 2>/dev/null)" ] && break
  sleep 0.05
done
pkill -KILL -f "$(basename "$work")"
wait "$runner" 2>/dev/null
check "the installation was killed in the middle of a file" test -n "$(parts)"
check "the killed installation reported nothing" test -z "$(grep -F 'Instalace češtiny proběhla úspěšně' "$work/start1.txt")"

# 2. The next start, online again: the automatic installation runs again, to its end.
sim "$work/start2.txt" start "$(win "$addins/Vrelok")" online stop Vrelok
check "the next start installs" grep -qF 'Instalace češtiny proběhla úspěšně' "$work/start2.txt"
check "no temporary file is left" test -z "$(parts)"
same=yes
for f in $(cd "$content" && find cs-CZ -type f); do cmp -s "$content/$f" "$build/StringTable/$f" || same="no: $f"; done
check "every string table is whole" test "$same" = yes
check "the installation's mark is gone" test ! -e "$build/StringTable/cs-CZ/.vrelok-unfinished"
check "the language becomes Czech" grep -qF 'preference written: general userLanguage = 2' "$work/start2.txt"

echo "$failures failed"
[ "$failures" = 0 ] && echo "interrupted installation completed"
