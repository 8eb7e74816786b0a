#!/usr/bin/env bash
# The main job: the Windows build of Vrelok loaded by the simulated host under
# Wine. The host starts, Vrelok places its "Aktivace CZ" button, the user looks
# at the add-ins panel, the host stops the add-in and the button goes again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
say() { printf '\n== %s\n' "$*"; }

say "setting up the machine (first run: packages and Windows dependencies, a few minutes)"
bash scripts/setup.sh

say "building the Windows binaries"
cmake --preset win64 > build/demo-configure.log 2>&1 || { cat build/demo-configure.log; exit 1; }
cmake --build --preset win64 | tail -n 1

say "starting Wine"
scripts/wine-session start
trap 'scripts/wine-session stop' EXIT

# A user profile with the host's per-user production folder and one build.
demo="$root/build/demo"
rm -rf "$demo"
running="$demo/profile/AppData/Local/Autodesk/webdeploy/production/0a1b2c3d4e5f"
mkdir -p "$running"
addins="$root/build/win64/addins"

say "the host starts in its build folder and loads Vrelok"
win() { WINEPREFIX="$root/build/wineprefix" WINEDEBUG=-all winepath -w "$1" 2>/dev/null; }
scripts/wine-run "$root/build/win64/bin/fusion-sim.exe" \
  --cwd "$(win "$running")" --profile "$(win "$demo/profile")" \
  start "$(win "$addins/Vrelok")" \
  show \
  press czechLanguageAddIn \
  stop Vrelok \
  show

say "done"
echo "The running build's folder: $running"
echo "Vrelok's log file (errors only, empty after a clean run): $running/vrelok_error.log"
