#!/usr/bin/env bash
# The corpus's whole installation by the Windows build in fusion-sim.exe under
# Wine (the Czech button): the UI archive (2,000 entries), the old builds
# walked (two of 20,000 files, one with Czech items), the CAM archive, the
# English help (1,792 files) copied, the help archive (4,001 entries) unpacked
# over it, the one-second pause and the closing message. Two builds side by
# side in one measurement: an earlier build and this tree's. Results in
# build/bench-results/wine-whole-install.md.
#   usage: bench/wine_whole_install.sh EARLIER_WIN64_BUILD [WIN64_BUILD]
# Without the second folder, build/win64 is built first. An earlier build is
# made as for wine_install.sh (cmake --preset win64 -DBUILD_TESTING=OFF, then
# the targets Vrelok and fusion-sim).
# Both builds' add-ins run in the second build's fusion-sim.exe, started with
# --timed: it prints the progress window's texts as they change, with the time
# since the button press, so each step is timed in every run, and the host's
# own part is the same on both sides.
# RUNS and ROUNDS as in run.sh (10 runs each, spread over 5 rounds in turned
# order). Each run is checked before the next one starts (and the last one
# after its round): the closing message, every file the installation must
# leave, the old builds without Czech items; a run that fails its check stops
# the script with an error.
set -euo pipefail
EARLIER=$(cd "$1" && pwd)
BUILD=${2:+$(cd "$2" && pwd)}
cd "$(dirname "$0")/.."
ROOT=$PWD
RUNS=${RUNS:-10}
ROUNDS=${ROUNDS:-5}
CORPUS=$ROOT/build/bench-corpus
WORK=$ROOT/build/bench-wine-whole
OUT=$ROOT/build/bench-results
command -v hyperfine >/dev/null || { echo "wine_whole_install.sh: hyperfine is needed (bench/run.sh installs it)" >&2; exit 1; }
if [ -z "$BUILD" ]; then
  BUILD=$ROOT/build/win64
  cmake --preset win64 >/dev/null
  cmake --build --preset win64 --target Vrelok fusion-sim >/dev/null
fi
HOST=$BUILD/bin/fusion-sim.exe
# A corpus from before the CAM archive was part of it is made again.
if [ ! -f "$CORPUS/summary.txt" ] || [ ! -f "$CORPUS/archives/cam.zip" ]; then
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build build/bench --target vrelok-pack >/dev/null
  python3 bench/make_corpus.py --packer build/bench/bin/vrelok-pack "$CORPUS"
fi

scripts/wine-session start
trap 'scripts/wine-session stop' EXIT
win() { WINEPREFIX="${VRELOK_WINEPREFIX:-$ROOT/build/wineprefix}" WINEDEBUG=-all winepath -w "$1" 2>/dev/null; }

KEEP=$(cat "$CORPUS/keep-name")
HELP_PATH=NeuCAM/UI/NeuCAMUI/Resources/Help
CAM_PATH=Applications/CAM360/Data/Translations
# The old build with Czech items: the one besides the running build that has them.
OLD_CZECH=
for b in "$CORPUS"/production/*/; do
  b=$(basename "$b")
  [ "$b" != "$KEEP" ] && [ -d "$CORPUS/production/$b/StringTable/cs-CZ" ] && OLD_CZECH=$b
done
[ -n "$OLD_CZECH" ] || { echo "wine_whole_install.sh: the corpus has no old build with Czech items" >&2; exit 1; }

# What the installation must leave in the running build: the UI archive's
# files, the CAM translation, and the Czech help: the English help's files
# with the help archive's over them (the union of both).
read -r UI_FILES HELP_FILES < <(python3 - "$CORPUS" "$KEEP" "$HELP_PATH" <<'EOF'
import os, sys, zipfile
corpus, keep, help_path = sys.argv[1:]
def files(archive, prefix):
    return {i.filename[len(prefix):] for i in zipfile.ZipFile(os.path.join(corpus, "archives", archive)).infolist()
            if not i.is_dir() and i.filename.startswith(prefix)}
english = os.path.join(corpus, "production", keep, help_path, "en-html")
copied = {os.path.relpath(os.path.join(d, f), english).replace(os.sep, "/") for d, _, fs in os.walk(english) for f in fs}
print(len(files("ui.zip", "cs-CZ/")), len(copied | files("help.zip", "cz-html/")))
EOF
)
[ -n "${HELP_FILES:-}" ] || { echo "wine_whole_install.sh: cannot read the corpus's archives" >&2; exit 1; }

rm -rf "$WORK"
mkdir -p "$WORK" "$OUT/rounds"
# A profile per build, and scripts that install into it once, check a run and
# set the builds back.
for side in earlier:$EARLIER this:$BUILD; do
  name=${side%%:*}
  build=${side#*:}
  profile=$WORK/profile-$name
  production=$profile/AppData/Local/Autodesk/webdeploy/production
  running=$production/$KEEP
  addins="$profile/AppData/Roaming/Autodesk/Autodesk Fusion 360/API/AddIns"
  mkdir -p "$production" "$addins" "$profile/AppData/Roaming/Quorva" "$WORK/runs-$name"
  cp -a "$CORPUS/production/." "$production/"
  cp -r "$build/addins/Vrelok" "$addins/"
  printf 'V1.5.0\r\n' > "$addins/Vrelok/version.txt"
  cp "$CORPUS/archives/ui.zip" "$profile/AppData/Roaming/Quorva/quorvafu.zip"
  cp "$CORPUS/archives/cam.zip" "$profile/AppData/Roaming/Quorva/quorvaca.zip"
  cp "$CORPUS/archives/help.zip" "$profile/AppData/Roaming/Quorva/quorvahe.zip"
  cat > "$WORK/install-$name.sh" <<EOF
#!/bin/sh
exec "$ROOT/scripts/wine-run" "$HOST" --timed --cwd '$(win "$running")' \\
  --profile '$(win "$profile")' start '$(win "$addins/Vrelok")' press czechLanguageAddIn stop Vrelok \\
  > "$WORK/run-$name.txt" 2>&1
EOF
  # The running build without its Czech items, the old one with them, as
  # before an installation; the disk flushed.
  cat > "$WORK/reset-$name.sh" <<EOF
#!/bin/sh
set -e
rm -rf "$running/StringTable/cs-CZ" "$running/$CAM_PATH/czech_cz.xml" "$running/$HELP_PATH/cz-html" \\
  "$running/$HELP_PATH/cz-html.html"
old="$production/$OLD_CZECH"
rm -rf "\$old/StringTable/cs-CZ" "\$old/$HELP_PATH/cz-html"
cp -a "$CORPUS/production/$OLD_CZECH/StringTable/cs-CZ" "\$old/StringTable/"
cp -a "$CORPUS/production/$OLD_CZECH/$CAM_PATH/czech_cz.xml" "\$old/$CAM_PATH/"
cp -a "$CORPUS/production/$OLD_CZECH/$HELP_PATH/cz-html" "$CORPUS/production/$OLD_CZECH/$HELP_PATH/cz-html.html" \\
  "\$old/$HELP_PATH/"
sync
EOF
  # The last run's result, if one is waiting: the closing message, every file
  # in place, the old builds clean. Its output is kept, numbered, for the steps.
  cat > "$WORK/check-$name.sh" <<EOF
#!/bin/sh
out="$WORK/run-$name.txt"
[ -f "\$out" ] || exit 0
fail() { echo "wine_whole_install.sh: the $name build's run: \$1 (see $WORK/failed-$name.txt)" >&2; mv "\$out" "$WORK/failed-$name.txt"; exit 1; }
grep -q 'Instalace češtiny proběhla úspěšně' "\$out" || fail "no closing message"
[ "\$(find "$running/StringTable/cs-CZ" -type f | wc -l)" -eq $UI_FILES ] || fail "string tables missing"
[ -f "$running/$CAM_PATH/czech_cz.xml" ] || fail "no CAM translation"
[ -f "$running/$HELP_PATH/cz-html.html" ] || fail "no help index"
[ "\$(find "$running/$HELP_PATH/cz-html" -type f | wc -l)" -eq $HELP_FILES ] || fail "help files missing"
[ -z "\$(find "$production" -path "$running" -prune -o \\( -name cs-CZ -o -name cz-html -o -name cz-html.html \\
  -o -name czech_cz.xml -o -name '.vrelok-unfinished' \\) -print)" ] || fail "Czech items left in an old build"
[ ! -e "$running/StringTable/cs-CZ/.vrelok-unfinished" ] || fail "the unfinished mark stayed"
n=\$(ls "$WORK/runs-$name" | wc -l)
mv "\$out" "$WORK/runs-$name/\$(printf %04d "\$n").txt"
EOF
  # Once, checked against the corpus file by file.
  sh "$WORK/reset-$name.sh"
  sh "$WORK/install-$name.sh" || true
  sh "$WORK/check-$name.sh"
  diff -r "$CORPUS/ui/cs-CZ" "$running/StringTable/cs-CZ" >/dev/null &&
    cmp -s "$CORPUS/cam/czech_cz.xml" "$running/$CAM_PATH/czech_cz.xml" &&
    cmp -s "$CORPUS/help/cz-html.html" "$running/$HELP_PATH/cz-html.html" || {
    echo "wine_whole_install.sh: the $name build's result differs from the corpus" >&2
    exit 1
  }
  expected=$WORK/expected-help
  rm -rf "$expected" && mkdir -p "$expected"
  cp -r "$CORPUS/production/$KEEP/$HELP_PATH/en-html/." "$CORPUS/help/cz-html/." "$expected/"
  diff -r "$expected" "$running/$HELP_PATH/cz-html" >/dev/null ||
    { echo "wine_whole_install.sh: the $name build's Czech help differs from the corpus" >&2; exit 1; }
  rm -rf "$expected" "$WORK/runs-$name"/*
done

for (( round = 0; round < ROUNDS; round++ )); do
  order=(earlier this)
  [ $((round % 2)) -eq 0 ] || order=(this earlier)
  args=()
  for name in "${order[@]}"; do
    sh "$WORK/check-$name.sh"
    sh "$WORK/reset-$name.sh"
    mkdir -p "$WORK/runs-$name/round-$round"
    args+=(--prepare "sh -c 'sh $WORK/check-$name.sh && sh $WORK/reset-$name.sh'" -n "$name" "sh $WORK/install-$name.sh")
  done
  hyperfine -N --warmup 1 --runs $(( (RUNS + ROUNDS - 1) / ROUNDS )) --style basic \
    --export-json "$OUT/rounds/wine-whole-install-$round.json" "${args[@]}" >/dev/null
  for name in earlier this; do
    sh "$WORK/check-$name.sh"
    # The round's runs in its own folder; the first was the warm-up.
    runs=$(cd "$WORK/runs-$name" && ls -- *.txt)
    first=$(echo "$runs" | head -n 1)
    rm "$WORK/runs-$name/$first"
    for f in $runs; do [ "$f" = "$first" ] || mv "$WORK/runs-$name/$f" "$WORK/runs-$name/round-$round/"; done
  done
done

{
  echo "Corpus: $CORPUS ($UI_FILES string tables, the Czech help of $HELP_FILES files); host: $HOST --timed"
  echo
} > "$OUT/wine-whole-install.md"
python3 - "$OUT" "$WORK" "$ROUNDS" "$EARLIER" "$BUILD" <<'EOF' | tee -a "$OUT/wine-whole-install.md"
import glob, json, os, re, statistics, sys
out, work, rounds, earlier, build = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5]
times = {}
for r in range(rounds):
    with open(os.path.join(out, "rounds", "wine-whole-install-%d.json" % r)) as f:
        for res in json.load(f)["results"]:
            times.setdefault(res["command"], []).extend(res["times"])

# Each step ends where the progress window first shows its line done, the
# last where the closing message appears; times since the button press.
ENDS = [("1 start", "Inicializace procesu ... 100%"),
        ("2 UI archive, old builds walked", "Vytváření jazykové verze ... 100%"),
        ("3 CAM archive, English help copied", "Doplnění obrázků nápovědy ... 100%"),
        ("4 help archive unpacked", "Lokalizace CAM prostředí ... 100%"),
        ("5 pause, closing message", "Instalace češtiny proběhla úspěšně")]
LINE = re.compile(r"^\s*host: \+([0-9.]+) s: (.*)$")

def steps(path):
    ends = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = LINE.match(line)
            if not m:
                continue
            for step, text in ENDS:
                if step not in ends and text in m.group(2):
                    ends[step] = float(m.group(1))
    if len(ends) != len(ENDS):
        return None
    last, durations = 0.0, {}
    for step, _ in ENDS:
        durations[step] = ends[step] - last
        last = ends[step]
    durations["press to closing message"] = last
    return durations

per = {}
for name in ("earlier", "this"):
    runs = [steps(p) for p in sorted(glob.glob(os.path.join(work, "runs-" + name, "round-*", "*.txt")))]
    per[name] = [r for r in runs if r]
    if len(per[name]) != len(runs):
        print("(%s: %d of %d runs without every step line)" % (name, len(runs) - len(per[name]), len(runs)))

print("| Build | Runs | Mean [s] | Median [s] | Min [s] |")
print("|:---|---:|---:|---:|---:|")
for name, path in (("earlier", earlier), ("this", build)):
    t = times[name]
    print("| %s (`%s`) | %d | %.2f ± %.2f | %.2f | %.2f |" % (
        name, path, len(t), statistics.mean(t), statistics.stdev(t) if len(t) > 1 else 0, statistics.median(t), min(t)))
e, n = times["earlier"], times["this"]
print()
print("Speed-up, whole run (Wine's start and end included): %.2f × by means, %.2f × by medians, %.2f × by fastest runs."
      % (statistics.mean(e) / statistics.mean(n), statistics.median(e) / statistics.median(n), min(e) / min(n)))
print()
print("| Step (medians, s) | earlier | this | speed-up |")
print("|:---|---:|---:|---:|")
for step in [s for s, _ in ENDS] + ["press to closing message"]:
    m = {}
    for name in ("earlier", "this"):
        m[name] = statistics.median(r[step] for r in per[name]) if per[name] else float("nan")
    print("| %s | %.2f | %.2f | %.2f × |" % (step, m["earlier"], m["this"], m["earlier"] / m["this"] if m["this"] else float("nan")))
print()
print("Runs with step times: earlier %d, this %d." % (len(per["earlier"]), len(per["this"])))
EOF
