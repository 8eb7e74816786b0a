#!/usr/bin/env bash
# Tondrel in the main job, with the Windows binaries under Wine: the guide
# add-in starts beside Vrelok from the profile's add-in folder, opens the guide
# page by itself during its first starts while the host is online, opens a link
# from the page and the web shop in the browser (the simulated host prints the
# shell opens instead of carrying them out), and shows the Czech page once
# Vrelok's installation has set the host's language preference to 2.
#
#   scripts/demo-guide.sh PROFILE RUNNING_BUILD_DIR ADDINS_DIR
#
# PROFILE is the simulated user profile (the language preference persists in
# it), RUNNING_BUILD_DIR the host build the host runs from, ADDINS_DIR the
# profile's add-in folder. Tondrel is copied there fresh, as the localization's
# installer places it; Vrelok too when it is not there yet. The Windows build
# is taken from build/win64 (VRELOK_WIN64_BUILD overrides). The Wine session is
# started when needed and left running (scripts/wine-session stop ends it).
# The services' hosts are the built-in ones unless VRELOK_SERVICES_HOST is set.
set -euo pipefail
if [ $# -ne 3 ] || [ -z "$1" ] || [ -z "$2" ] || [ -z "$3" ]; then
  echo "usage: scripts/demo-guide.sh PROFILE RUNNING_BUILD_DIR ADDINS_DIR" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
profile=$1 running=$2 addins=$3
build=${VRELOK_WIN64_BUILD:-$root/build/win64}
say() { printf '\n== %s\n' "$*"; }
win() { WINEPREFIX="${VRELOK_WINEPREFIX:-$root/build/wineprefix}" WINEDEBUG=-all winepath -w "$1" 2>/dev/null; }

for f in "$build/bin/fusion-sim.exe" "$build/addins/Tondrel/Tondrel.dll"; do
  [ -f "$f" ] || { echo "demo-guide: $f is missing; build the win64 preset first" >&2; exit 1; }
done
mkdir -p "$addins" "$running"
rm -rf "$addins/Tondrel"
cp -r "$build/addins/Tondrel" "$addins/"
# A fresh installation: no start has been counted yet.
rm -f "$addins/Tondrel/Tondrel_Info.txt"
[ -d "$addins/Vrelok" ] || cp -r "$build/addins/Vrelok" "$addins/"
"$root/scripts/wine-session" start

host() {
  "$root/scripts/wine-run" "$build/bin/fusion-sim.exe" --cwd "$(win "$running")" --profile "$(win "$profile")" \
    start "$(win "$addins/Vrelok")" start "$(win "$addins/Tondrel")" "$@" stop Tondrel stop Vrelok |
    tr -d '\r' | sed 's/^/  /'
}
counter() {
  echo "  Tondrel_Info.txt beside Tondrel.dll now reads:"
  printf '%s\n' "$(tr -d '\r' < "$addins/Tondrel/Tondrel_Info.txt")" | sed 's/^/  | /'
}
preferences="$profile/AppData/Roaming/FusionSim/preferences.txt"
language=$(sed -n 's/^userLanguage=//p' "$preferences" 2>/dev/null | tr -d '\r')
say "the host's language preference is ${language:-not set} (2, set by Vrelok's installation, gives the Czech guide: lang=CSY)"

say "first start of Tondrel: its buttons with the first-start images; online, the guide opens by itself; the page sends a link and a program"
host online \
  html teachPalete openLink '"https://learn.dorvane-systems.example/fusion360/kurzy/prvni-kroky"' \
  html teachPalete openLink '"C:\Windows\System32\calc.exe"'
counter

say "second start: the guide opens again when the host comes online (until the fourth start); the user presses the shop button"
host offline online press openEshop
counter

say "third start, offline: nothing opens by itself; the user presses the guide button"
host press runTeachPalette show
counter
