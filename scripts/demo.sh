#!/usr/bin/env bash
# The main job, with the Windows binaries under Wine: the host has updated
# itself. An old build still carries the Czech translation, the host now runs
# from a new build without it, and the localization's archives wait in the
# user's profile. The user presses "Aktivace CZ": the translation goes into the
# new build, the old build is cleaned, the host's language becomes Czech.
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
win() { WINEPREFIX="$root/build/wineprefix" WINEDEBUG=-all winepath -w "$1" 2>/dev/null; }

say "laying out a user profile with two host builds and the localization's archives"
demo="$root/build/demo"
rm -rf "$demo"
profile="$demo/profile"
production="$profile/AppData/Local/Autodesk/webdeploy/production"
old="$production/2025.11.0.1a2b3c"
new="$production/2026.02.0.4d5e6f"
sample="$root/staging/sample"
help="NeuCAM/UI/NeuCAMUI/Resources/Help"
mkdir -p "$old" "$new" "$profile/AppData/Roaming/Quorva"
cp -r "$sample/host-build/." "$old/"
cp -r "$sample/host-build/." "$new/"
# The old build as an earlier installation left it.
cp -r "$sample/ui/cs-CZ" "$old/StringTable/"
cp "$sample/cam/czech_cz.xml" "$old/Applications/CAM360/Data/Translations/"
cp -r "$sample/help/cz-html" "$old/$help/"
cp "$old/$help/en-html.html" "$old/$help/cz-html.html"
pack() { scripts/wine-run "$root/build/win64/bin/vrelok-pack.exe" "$(win "$1")" "$(win "$2")"; }
pack "$profile/AppData/Roaming/Quorva/quorvafu.zip" "$sample/ui"
pack "$profile/AppData/Roaming/Quorva/quorvaca.zip" "$sample/cam"
pack "$profile/AppData/Roaming/Quorva/quorvahe.zip" "$sample/help"
(cd "$profile" && find . -type f | sort) > "$demo/before.txt"

say "the host starts in the new build, loads Vrelok, the user presses \"Aktivace CZ\""
scripts/wine-run "$root/build/win64/bin/fusion-sim.exe" \
  --cwd "$(win "$new")" --profile "$(win "$profile")" \
  --capture-window "SplashScreen=$(win "$demo/progress.bmp")" \
  start "$(win "$root/build/win64/addins/Vrelok")" \
  press czechLanguageAddIn \
  show \
  stop Vrelok

say "what changed on disk (below the profile)"
(cd "$profile" && find . -type f | sort) > "$demo/after.txt"
diff "$demo/before.txt" "$demo/after.txt" | sed -n 's/^> /  added    /p; s/^< /  removed  /p' || true

if [ -f "$demo/progress.bmp" ]; then
  /usr/bin/convert "$demo/progress.bmp" "$demo/progress.png" && rm -f "$demo/progress.bmp"
  say "the progress window, as it showed: $demo/progress.png"
fi
echo "The host's log file (errors only): $new/vrelok_error.log"
