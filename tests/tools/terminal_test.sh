#!/usr/bin/env bash
# Vrelokpurge in a terminal, as a user meets it: the keys are typed into a
# pseudo-terminal (tmux), and what the screen shows is checked.
# usage: terminal_test.sh native|wine PROGRAM
set -u
mode=$1
program=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
session="vrelok-terminal-$$"
work=$(mktemp -d "${TMPDIR:-/tmp}/vrelok-terminal.XXXXXX")
trap 'tmux kill-session -t "$session" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; echo "--- screen ---"; tmux capture-pane -t "$session" -p 2>/dev/null; exit 1; }

profile="$work/profile"
czech="$profile/AppData/Local/Autodesk/webdeploy/production/b1/StringTable/cs-CZ/Main.xml"
decoy="$profile/AppData/Local/Autodesk/webdeploy/production/b1/StringTable/CS-CZ.txt"
mkdir -p "$(dirname "$czech")" "$profile/AppData/Roaming/Quorva"
echo czech > "$czech"
echo decoy > "$decoy"
echo archive > "$profile/AppData/Roaming/Quorva/quorvafu.zip"

if [ "$mode" = wine ]; then
  win() { WINEPREFIX="$root/build/wineprefix" WINEDEBUG=-all winepath -w "$1" 2>/dev/null; }
  # Wine sets TMP, USERPROFILE and LOCALAPPDATA itself: they are set inside, as a user's are.
  command="$root/scripts/wine-run cmd /c \"set TMP=$(win "$profile")\\AppData\\Local\\Temp&& set USERPROFILE=$(win "$profile")&& set LOCALAPPDATA=$(win "$profile")\\AppData\\Local&& $(win "$program")\""
else
  command="env TMP='$profile/AppData/Local/Temp' USERPROFILE='$profile' LOCALAPPDATA='$profile/AppData/Local' '$program'"
fi
tmux new-session -d -s "$session" -x 100 -y 30 "$command; echo EXIT=\$?; sleep 60" || fail "tmux did not start"

screen() { tmux capture-pane -t "$session" -p; }
waitFor() {  # text, seconds
  for _ in $(seq $(($2 * 10))); do screen | grep -qF -- "$1" && return 0; sleep 0.1; done
  fail "the screen never showed: $1"
}

waitFor "Zadejte odpověď:" 30
screen | grep -qF "Kompletní odstranění češtiny pro Autodesk Fusion" || fail "the banner's Czech letters"
tmux send-keys -t "$session" x
sleep 1
[ "$(screen | grep -F 'Zadejte odpověď:' | sed 's/ *$//')" = "Zadejte odpověď:" ] || fail "a key other than A/N showed something"
[ -f "$czech" ] || fail "a key other than A/N deleted something"
tmux send-keys -t "$session" a
waitFor "Okno uzavřete stiskem libovolné klávesy ..." 30
screen | grep -qxF "Zadejte odpověď: A[a]" || fail "the answer line"
screen | grep -qxF "Vymázání bylo úspěšně dokončeno" || fail "the completion line"
tmux send-keys -t "$session" z
waitFor "EXIT=" 30
screen | grep -qxF "EXIT=0" || fail "the exit code"
[ ! -e "$czech" ] || fail "the Czech string tables are still there"
[ ! -e "$profile/AppData/Roaming/Quorva" ] || fail "the data folder is still there"
[ -f "$decoy" ] || fail "a decoy was deleted"
echo "terminal dialogue as expected"
