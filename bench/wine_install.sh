#!/usr/bin/env bash
# The installation of the corpus's UI archive (2,000 entries) by the Windows
# build in fusion-sim.exe under Wine (the Czech button), two builds side by
# side in one measurement: an earlier build and this tree's. Results in
# build/bench-results/wine-install.md.
#   usage: bench/wine_install.sh EARLIER_WIN64_BUILD [WIN64_BUILD]
# Without the second folder, build/win64 is built first. An earlier build is
# made from its own checkout, e.g.
#   git worktree add /tmp/before COMMIT && mkdir -p /tmp/before/build &&
#     ln -s "$PWD/build/deps" /tmp/before/build/deps
#   (cd /tmp/before && cmake --preset win64 -DBUILD_TESTING=OFF &&
#     cmake --build --preset win64 --target Vrelok fusion-sim)
# RUNS and ROUNDS as in run.sh (10 runs each, spread over 5 rounds in turned
# order). ARCHIVE: another string-table archive to install instead (for
# instance a small one, to see the part of the time no entry costs). Each run
# includes fusion-sim's start under Wine and the installation's own one-second
# pause before its closing message.
set -euo pipefail
EARLIER=$(cd "$1" && pwd)
BUILD=${2:+$(cd "$2" && pwd)}
ARCHIVE=${ARCHIVE:+$(realpath "$ARCHIVE")}
cd "$(dirname "$0")/.."
ROOT=$PWD
RUNS=${RUNS:-10}
ROUNDS=${ROUNDS:-5}
CORPUS=$ROOT/build/bench-corpus
WORK=$ROOT/build/bench-wine
OUT=$ROOT/build/bench-results
command -v hyperfine >/dev/null || { echo "wine_install.sh: hyperfine is needed (bench/run.sh installs it)" >&2; exit 1; }
if [ -z "$BUILD" ]; then
  BUILD=$ROOT/build/win64
  cmake --preset win64 >/dev/null
  cmake --build --preset win64 --target Vrelok fusion-sim >/dev/null
fi
if [ -z "$ARCHIVE" ] && [ ! -f "$CORPUS/summary.txt" ]; then
  cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build build/bench --target vrelok-pack >/dev/null
  python3 bench/make_corpus.py --packer build/bench/bin/vrelok-pack "$CORPUS"
fi

scripts/wine-session start
trap 'scripts/wine-session stop' EXIT
win() { WINEPREFIX="$ROOT/build/wineprefix" WINEDEBUG=-all winepath -w "$1" 2>/dev/null; }

ARCHIVE=${ARCHIVE:-$(realpath "$CORPUS/archives/ui.zip")}
# The files the installation must leave: the archive's entries with a dot in their name.
FILES=$(python3 -c 'import sys, zipfile
print(sum(1 for i in zipfile.ZipFile(sys.argv[1]).infolist() if not i.is_dir() and "." in i.filename))' "$ARCHIVE")
rm -rf "$WORK"
mkdir -p "$WORK" "$OUT/rounds"
# A profile per build, and a script that installs into it once.
for side in earlier:$EARLIER this:$BUILD; do
  name=${side%%:*}
  build=${side#*:}
  profile=$WORK/profile-$name
  production=$profile/AppData/Local/Autodesk/webdeploy/production/2026.02.0.bbbb
  addins="$profile/AppData/Roaming/Autodesk/Autodesk Fusion 360/API/AddIns"
  mkdir -p "$production" "$addins" "$profile/AppData/Roaming/Quorva"
  cp -r "$ROOT/staging/sample/host-build/." "$production/"
  cp -r "$build/addins/Vrelok" "$addins/"
  printf 'V1.5.0\r\n' > "$addins/Vrelok/version.txt"
  cp "$ARCHIVE" "$profile/AppData/Roaming/Quorva/quorvafu.zip"
  # Every timed run is checked: the closing message, and every file in place.
  cat > "$WORK/install-$name.sh" <<EOF
#!/bin/sh
"$ROOT/scripts/wine-run" "$build/bin/fusion-sim.exe" --cwd '$(win "$production")' \\
  --profile '$(win "$profile")' start '$(win "$addins/Vrelok")' press czechLanguageAddIn stop Vrelok \\
  > "$WORK/run-$name.txt" 2>&1
grep -q 'Instalace češtiny proběhla úspěšně' "$WORK/run-$name.txt" &&
  [ "\$(find "$production/StringTable/cs-CZ" -type f | wc -l)" -eq $FILES ]
EOF
  cat > "$WORK/reset-$name.sh" <<EOF
#!/bin/sh
rm -rf "$production/StringTable/cs-CZ" && sync
EOF
  # Once, checked: the whole archive lands.
  sh "$WORK/reset-$name.sh"
  sh "$WORK/install-$name.sh" ||
    { echo "wine_install.sh: the $name build did not install (see $WORK/run-$name.txt)" >&2; exit 1; }
  if [ "$ARCHIVE" = "$(realpath "$CORPUS/archives/ui.zip")" ]; then
    diff -r "$CORPUS/ui/cs-CZ" "$production/StringTable/cs-CZ" >/dev/null ||
      { echo "wine_install.sh: the $name build's result differs from the corpus" >&2; exit 1; }
  fi
done

for (( round = 0; round < ROUNDS; round++ )); do
  order=(earlier this)
  [ $((round % 2)) -eq 0 ] || order=(this earlier)
  args=()
  for name in "${order[@]}"; do
    args+=(--prepare "sh $WORK/reset-$name.sh" -n "$name" "sh $WORK/install-$name.sh")
  done
  hyperfine -N --warmup 1 --runs $(( (RUNS + ROUNDS - 1) / ROUNDS )) --style basic \
    --export-json "$OUT/rounds/wine-install-$round.json" "${args[@]}" >/dev/null
done
echo "Archive: $ARCHIVE ($FILES files)" | tee "$OUT/wine-install.md"
python3 - "$OUT" "$ROUNDS" "$EARLIER" "$BUILD" <<'EOF' | tee -a "$OUT/wine-install.md"
import json, os, statistics, sys
out, rounds, earlier, build = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
times = {}
for r in range(rounds):
    with open(os.path.join(out, "rounds", "wine-install-%d.json" % r)) as f:
        for res in json.load(f)["results"]:
            times.setdefault(res["command"], []).extend(res["times"])
print("| Build | Runs | Mean [s] | Median [s] | Min [s] |")
print("|:---|---:|---:|---:|---:|")
for name, path in (("earlier", earlier), ("this", build)):
    t = times[name]
    print("| %s (`%s`) | %d | %.2f ± %.2f | %.2f | %.2f |" % (
        name, path, len(t), statistics.mean(t), statistics.stdev(t) if len(t) > 1 else 0, statistics.median(t), min(t)))
e, n = times["earlier"], times["this"]
print()
print("Speed-up: %.2f × by means, %.2f × by medians, %.2f × by fastest runs." % (
    statistics.mean(e) / statistics.mean(n), statistics.median(e) / statistics.median(n), min(e) / min(n)))
EOF
