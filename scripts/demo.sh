#!/usr/bin/env bash
# The main job, with the Windows binaries under Wine, on a staged profile: the
# host's first start installs the translation into its build; the host updates
# itself into a new build, and at its first online report the translation
# follows, the old build is cleaned, the version service offers a newer
# localization and the user downloads it. After a restart Tondrel shows the
# Czech guide. Then the removal tools clean up.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
say() { printf '\n== %s\n' "$*"; }

say "setting up the machine (first run: packages and Windows dependencies, a few minutes)"
bash scripts/setup.sh

say "building the Windows binaries (64-bit, and the 32-bit Vrelokstrip)"
for preset in win64 win32; do
  cmake --preset $preset > build/demo-configure-$preset.log 2>&1 || { cat build/demo-configure-$preset.log; exit 1; }
  cmake --build --preset $preset | tail -n 1
done

say "starting Wine"
scripts/wine-session start
trap 'scripts/wine-session stop' EXIT
win() { WINEPREFIX="$root/build/wineprefix" WINEDEBUG=-all winepath -w "$1" 2>/dev/null; }

say "laying out a user profile: two host builds, the add-ins and the localization's archives"
demo="$root/build/demo"
rm -rf "$demo"
profile="$demo/profile"
production="$profile/AppData/Local/Autodesk/webdeploy/production"
old="$production/2025.11.0.1a2b3c"
new="$production/2026.02.0.4d5e6f"
addins="$profile/AppData/Roaming/Autodesk/Autodesk Fusion 360/API/AddIns"
scripts/stage-profile.sh "$profile" "$root/build/win64" "$(basename "$old")"

say "starting a local stand-in of the maker's web services (HTTPS on loopback)"
standin="$demo/standin"
python3 tests/support/service_standin.py start "$standin" --tls
trap 'python3 "$root/tests/support/service_standin.py" stop "$standin"; scripts/wine-session stop' EXIT
port=$(cat "$standin/port")
export VRELOK_SERVICES_HOST="127.0.0.1:$port"
cat > "$standin/responses.json" <<JSON
{"/_sys_/updverC.asp": {"body": "Tarnelwin\n|4711|1.6.0|"},
 "/dl_file.asp": {"body": "URL=https://127.0.0.1:$port/files/Kestrova_v1.6.0.exe?from=demo"},
 "/files/Kestrova_v1.6.0.exe": {"body": "MZ (the new localization installer would be here)"}}
JSON

say "first start of the host (build $(basename "$old")): online, the translation is installed there"
scripts/wine-run "$root/build/win64/bin/fusion-sim.exe" \
  --cwd "$(win "$old")" --profile "$(win "$profile")" \
  start "$(win "$addins/Vrelok")" online stop Vrelok | grep -E 'preference|message box|returned'
# The version check of that start offered the new version too; the user let it be.

say "the host updates itself into build $(basename "$new")"
mkdir -p "$new"
cp -r "$root/staging/sample/host-build/." "$new/"
(cd "$profile" && find . -type f | sort) > "$demo/before.txt"

say "the host starts in the new build, loads Vrelok and goes online; the user takes the new version"
scripts/wine-run "$root/build/win64/bin/fusion-sim.exe" \
  --cwd "$(win "$new")" --profile "$(win "$profile")" \
  --capture-window "SplashScreen=$(win "$demo/progress.bmp")" \
  start "$(win "$addins/Vrelok")" \
  online \
  answer yes answer no press newVerAddIn \
  show \
  stop Vrelok

say "what the services were asked"
sed 's/^/  /' "$standin/requests.log"

say "what changed on disk (below the profile)"
(cd "$profile" && find . -type f | sort) > "$demo/after.txt"
diff "$demo/before.txt" "$demo/after.txt" | sed -n 's/^> /  added    /p; s/^< /  removed  /p' || true

say "the host restarts: Tondrel beside Vrelok, the guide now in Czech"
scripts/demo-guide.sh "$profile" "$new" "$addins"
(cd "$profile" && find . -type f | sort) > "$demo/after.txt"

# The removal tools run as the user would, with the user's TMP, profile and
# local application-data folder (Wine sets its own, so they are set inside).
asUser() { scripts/wine-run cmd /c "set TMP=$(win "$profile")\\AppData\\Local\\Temp&& set USERPROFILE=$(win "$profile")&& set LOCALAPPDATA=$(win "$profile")\\AppData\\Local&& $(win "$1")"; }

say "Vrelokstrip takes the translation out of every build (it prints \"Hotovo\")"
code=0
asUser "$root/build/win32/bin/Vrelokstrip.exe" </dev/null > "$demo/strip.out" || code=$?
echo "  $(iconv -f cp1250 -t utf-8 < "$demo/strip.out") (exit code $code)"
(cd "$profile" && find . -type f | sort) > "$demo/after-strip.txt"
diff "$demo/after.txt" "$demo/after-strip.txt" | sed -n 's/^< /  removed  /p' || true

say "Vrelokpurge removes everything else of the localization; the user answers \"a\""
code=0
printf 'a ' | asUser "$root/build/win64/bin/Vrelokpurge.exe" > "$demo/purge.out" || code=$?
iconv -f cp1250 -t utf-8 < "$demo/purge.out" | sed 's/^/  | /'
echo "  (exit code $code)"
(cd "$profile" && find . -type f | sort) > "$demo/after-purge.txt"
diff "$demo/after-strip.txt" "$demo/after-purge.txt" | sed -n 's/^< /  removed  /p' || true
say "left in the profile: the host's own files"
sed 's/^/  /' "$demo/after-purge.txt"

if [ -f "$demo/progress.bmp" ]; then
  /usr/bin/convert "$demo/progress.bmp" "$demo/progress.png" && rm -f "$demo/progress.bmp"
  say "the progress window, as it showed: $demo/progress.png"
fi
echo "The host's log file (errors only): $new/vrelok_error.log"
