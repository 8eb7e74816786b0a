#!/usr/bin/env bash
# End to end with the real Windows binaries under Wine, on a staged profile:
# first start in a build, the host updates itself into a new build, the
# translation follows it, the new version is downloaded, Tondrel shows the
# Czech guide, and the removal tools leave no trace of the localization.
# usage: typical_road.sh WIN64_BUILD_DIR WIN32_BUILD_DIR
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
win64=$1
win32=$2
work=$(mktemp -d "$root/build/e2e.XXXXXX")
standin="$work/standin"
cleanup() { python3 "$root/tests/support/service_standin.py" stop "$standin" >/dev/null 2>&1; rm -rf "$work"; }
trap cleanup EXIT
failures=0
check() {  # description, command...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
shows() { grep -qF -- "$2" "$1"; }
lacks() { ! grep -qF -- "$2" "$1"; }
win() { WINEPREFIX="$root/build/wineprefix" WINEDEBUG=-all winepath -w "$1" 2>/dev/null; }

profile="$work/profile"
production="$profile/AppData/Local/Autodesk/webdeploy/production"
addins="$profile/AppData/Roaming/Autodesk/Autodesk Fusion 360/API/AddIns"
first="$production/2025.11.0.aaaa"
second="$production/2026.02.0.bbbb"
# The profile as it was before the localization's installer: the host's own build.
mkdir -p "$first"
cp -r "$root/staging/sample/host-build/." "$first/"
(cd "$profile" && find . -type f | sort) > "$work/host-only.txt"
"$root/scripts/stage-profile.sh" "$profile" "$win64" "$(basename "$first")" >/dev/null

python3 "$root/tests/support/service_standin.py" start "$standin" --tls >/dev/null
port=$(cat "$standin/port")
export VRELOK_SERVICES_HOST="127.0.0.1:$port"
cat > "$standin/responses.json" <<JSON
{"/_sys_/updverC.asp": {"body": "Tarnelwin\n|4711|1.6.0|"},
 "/dl_file.asp": {"body": "URL=https://127.0.0.1:$port/files/Kestrova_v1.6.0.exe?from=e2e"},
 "/files/Kestrova_v1.6.0.exe": {"body": "MZ new installer"}}
JSON
sim() {  # cwd, output file, steps...
  local cwd=$1 out=$2
  shift 2
  "$root/scripts/wine-run" "$win64/bin/fusion-sim.exe" --cwd "$(win "$cwd")" --profile "$(win "$profile")" "$@" \
    > "$out" 2>&1
}

# 1. The host's first start after the localization's installer: online installs and offers 1.6.0.
sim "$first" "$work/start1.txt" start "$(win "$addins/Vrelok")" online answer yes answer no press newVerAddIn stop Vrelok
out="$work/start1.txt"
check "the first online report installs" shows "$out" 'Instalace češtiny proběhla úspěšně. Nastavení se projeví po restartu Fusion.'
check "the language becomes Czech" shows "$out" 'preference written: general userLanguage = 2'
check "the new version is offered before the user's name" shows "$out" 'newVerAddIn before UserDisplayNameCommand'
check "the question names both versions" shows "$out" 'nová verze České lokalizace 1.6.0\n\rVerze Vaší České lokalizace je 1.5.0'
check "the installer is in Downloads" test "$(cat "$profile/Downloads/Kestrova_v1.6.0.exe" 2>/dev/null)" = "MZ new installer"
check "the string tables are in the first build" test -f "$first/StringTable/cs-CZ/Main.xml"
check "the CAM translation is in the first build" test -f "$first/Applications/CAM360/Data/Translations/czech_cz.xml"
check "the Czech help is in the first build" test -f "$first/NeuCAM/UI/NeuCAMUI/Resources/Help/cz-html/index.html"
check "the log file names the version check" grep -q 'CheckNewVersion' "$first/vrelok_error.log"
check "no exception reached the host" lacks "$out" 'exception escaped'

# 2. The host updates itself into a new build; Tondrel starts beside Vrelok.
mkdir -p "$second"
cp -r "$root/staging/sample/host-build/." "$second/"
sim "$second" "$work/start2.txt" start "$(win "$addins/Vrelok")" start "$(win "$addins/Tondrel")" online \
  html teachPalete openLink '"https://127.0.0.1/kurz"' stop Tondrel stop Vrelok
out="$work/start2.txt"
check "the translation follows into the new build" test -f "$second/StringTable/cs-CZ/Main.xml"
check "the old build is cleaned" test ! -e "$first/StringTable/cs-CZ"
check "the old build keeps its English" test -f "$first/StringTable/en-US/Main.xml"
check "the guide opens by itself, in Czech" shows "$out" "palette shown: teachPalete url \"https://127.0.0.1:$port/fusion360/learning.asp?lang=CSY&lic="
check "a link of the guide opens in the browser" shows "$out" 'shell open: verb "open" file "https://127.0.0.1/kurz" show 1'
check "Tondrel counts its start" test "$(tail -n 1 "$addins/Tondrel/Tondrel_Info.txt" | tr -d '\r')" = 1
check "no exception reached the host" lacks "$out" 'exception escaped'

# 3. The removal tools, as the user runs them.
asUser() { "$root/scripts/wine-run" cmd /c "set TMP=$(win "$profile")\\AppData\\Local\\Temp&& set USERPROFILE=$(win "$profile")&& set LOCALAPPDATA=$(win "$profile")\\AppData\\Local&& $(win "$1")"; }
check "Vrelokstrip says Hotovo" test "$(asUser "$win32/bin/Vrelokstrip.exe" </dev/null)" = "Hotovo"
check "no Czech string tables remain" test -z "$(find "$production" -name cs-CZ)"
check "the add-ins stay after Vrelokstrip" test -f "$addins/Vrelok/version.txt"
printf 'a ' | asUser "$win64/bin/Vrelokpurge.exe" | iconv -f cp1250 -t utf-8 > "$work/purge.txt"
check "Vrelokpurge completes" shows "$work/purge.txt" 'Vymázání bylo úspěšně dokončeno'
check "Vrelokpurge reports no failure" lacks "$work/purge.txt" 'Nelze odstranit'
check "the add-ins and the data folder are gone" test ! -e "$addins/Vrelok" -a ! -e "$addins/Tondrel" -a ! -e "$profile/AppData/Roaming/Quorva"
check "no Czech help or CAM file remains" test -z "$(find "$production" -name 'cz-html*' -o -name czech_cz.xml)"
(cd "$profile" && find . -type f | sort | grep -v -e '/vrelok_error.log$' -e '^./AppData/Roaming/FusionSim/' \
  -e '^./Downloads/' -e "^./AppData/Local/Autodesk/webdeploy/production/$(basename "$second")/") > "$work/after.txt"
check "the profile is as before the localization (the host's own files aside)" diff "$work/host-only.txt" "$work/after.txt"

echo "$failures failed"
[ "$failures" = 0 ] && echo "end-to-end road as expected"
