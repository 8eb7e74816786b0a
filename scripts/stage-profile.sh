#!/usr/bin/env bash
# Lays out, in PROFILE, what the localization's external installer leaves for
# a user, plus the host's per-user builds:
#   AppData/Roaming/Autodesk/Autodesk Fusion 360/API/AddIns/{Vrelok,Tondrel}
#     (module, manifest, button images; Vrelok's "version.txt")
#   AppData/Roaming/Quorva/{quorvafu,quorvaca,quorvahe}.zip  (packed from staging/sample)
#   AppData/Local/Autodesk/webdeploy/production/BUILD...     (host builds, English)
#   Downloads/
# usage: stage-profile.sh PROFILE WIN64_BUILD_DIR [--czech BUILD] BUILD...
#   --czech BUILD: that build as an earlier installation left it (Czech items in).
# Needs the project's Wine session (scripts/wine-session start).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
profile=$1
build=$2
shift 2
czech=""
builds=()
while [ $# -gt 0 ]; do
  case $1 in
    --czech) czech=$2; builds+=("$2"); shift 2 ;;
    *) builds+=("$1"); shift ;;
  esac
done

sample="$root/staging/sample"
help="NeuCAM/UI/NeuCAMUI/Resources/Help"
production="$profile/AppData/Local/Autodesk/webdeploy/production"
addins="$profile/AppData/Roaming/Autodesk/Autodesk Fusion 360/API/AddIns"
data="$profile/AppData/Roaming/Quorva"
win() { WINEPREFIX="$root/build/wineprefix" WINEDEBUG=-all winepath -w "$1" 2>/dev/null; }

mkdir -p "$addins" "$data" "$profile/Downloads"
for addin in Vrelok Tondrel; do
  rm -rf "${addins:?}/$addin"
  cp -r "$build/addins/$addin" "$addins/"
  rm -f "$addins/$addin/${addin}_Info.txt"
done
printf 'V1.5.0\r\n' > "$addins/Vrelok/version.txt"
for pair in quorvafu:ui quorvaca:cam quorvahe:help; do
  "$root/scripts/wine-run" "$build/bin/vrelok-pack.exe" "$(win "$data/${pair%%:*}.zip")" "$(win "$sample/${pair#*:}")"
done
for b in "${builds[@]}"; do
  mkdir -p "$production/$b"
  cp -r "$sample/host-build/." "$production/$b/"
done
if [ -n "$czech" ]; then
  old="$production/$czech"
  cp -r "$sample/ui/cs-CZ" "$old/StringTable/"
  cp "$sample/cam/czech_cz.xml" "$old/Applications/CAM360/Data/Translations/"
  cp -r "$sample/help/cz-html" "$old/$help/"
  cp "$old/$help/en-html.html" "$old/$help/cz-html.html"
fi
