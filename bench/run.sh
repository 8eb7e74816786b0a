#!/usr/bin/env bash
# Times Vrelok's installer operations against the usual tools on the generated
# corpus; see bench/README.md. Results go to build/bench-results/.
#   RUNS, WARMUP: timed and warm-up runs per command (20, 3)
#   ROUNDS: hyperfine calls the runs are spread over, in turned order (5)
#   CPU: the core every timed command is pinned to (1)
#   WAIT_QUIET=1: first wait (up to 30 min) until other work leaves the cores idle
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=$ROOT/build/bench
CORPUS=$ROOT/build/bench-corpus
WORK=$ROOT/build/bench-work
OUT=$ROOT/build/bench-results
RUNS=${RUNS:-20}
WARMUP=${WARMUP:-3}
ROUNDS=${ROUNDS:-5}
CPU=${CPU:-1}

# --- tools ---------------------------------------------------------------
missing=()
command -v hyperfine >/dev/null || missing+=(hyperfine)
command -v bsdtar >/dev/null || missing+=(libarchive-tools)
command -v unzip >/dev/null || missing+=(unzip)
[ -x /usr/bin/time ] || missing+=(time)
for tool in cmake ninja g++ python3 taskset; do
  command -v $tool >/dev/null || { echo "run.sh: $tool is needed (see scripts/setup.sh)" >&2; exit 1; }
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y "${missing[@]}" || { $sudo apt-get update && $sudo apt-get install -y "${missing[@]}"; }
fi

# --- build: Release, no sanitizers ---------------------------------------
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$BUILD" --target vrelok-bench vrelok-pack
BENCH=$BUILD/bin/vrelok-bench

# --- corpus ----------------------------------------------------------------
if [ ! -f "$CORPUS/summary.txt" ]; then
  python3 bench/make_corpus.py --packer "$BUILD/bin/vrelok-pack" "$CORPUS"
fi
KEEP=$(cat "$CORPUS/keep-name")
# The archives' fixed password, as the add-in has it (unzip/zip_entry.h).
PW=$(sed -n 's/.*kArchivePassword\[\] = "\(.*\)";.*/\1/p' unzip/zip_entry.h)
case "$PW" in *"'"*|"") echo "run.sh: cannot quote the archive password" >&2; exit 1 ;; esac

# Share of the cores other work keeps busy, in percent, over 10 seconds.
busy() {
  local t0 t1
  read -r -a t0 < /proc/stat; sleep 10; read -r -a t1 < /proc/stat
  local work=$(( (t1[1] + t1[2] + t1[3] + t1[6] + t1[7]) - (t0[1] + t0[2] + t0[3] + t0[6] + t0[7]) ))
  local idle=$(( (t1[4] + t1[5]) - (t0[4] + t0[5]) ))
  echo $(( 100 * work / (work + idle) ))
}
BUSY=$(busy)
if [ "${WAIT_QUIET:-0}" = 1 ]; then
  for _ in $(seq 1 180); do
    [ "$BUSY" -le 5 ] && break
    echo "run.sh: other work keeps the cores ${BUSY}% busy; waiting" >&2
    BUSY=$(busy)
  done
fi
[ "$BUSY" -le 5 ] || echo "run.sh: other work keeps the cores ${BUSY}% busy: the figures will scatter" >&2

rm -rf "$WORK" "$OUT"
mkdir -p "$WORK" "$OUT"
LOAD=$(cut -d' ' -f1-3 /proc/loadavg)
PIN="taskset -c $CPU"
# compare NAME PREPARE LABEL COMMAND [LABEL COMMAND]...: hyperfine in ROUNDS
# rounds, the commands' order turned by one each round, so that a burst of
# other work on the machine does not fall on one command alone. Every run
# starts from a settled disk: PREPARE flushes earlier writes. Each round keeps
# its own tables in rounds/; NAME.json and NAME.md pool the runs of all rounds.
compare() {
  local name=$1 prepare=$2 round i n warmup
  shift 2
  local -a pairs=("$@") args
  n=$(( ${#pairs[@]} / 2 ))
  mkdir -p "$OUT/rounds"
  for (( round = 0; round < ROUNDS; round++ )); do
    args=()
    for (( i = 0; i < n; i++ )); do
      local k=$(( (i + round) % n ))
      args+=(-n "${pairs[2 * k]}" "${pairs[2 * k + 1]}")
    done
    warmup=1
    [ "$round" -gt 0 ] || warmup=$WARMUP
    hyperfine -N --warmup "$warmup" --runs $(( (RUNS + ROUNDS - 1) / ROUNDS )) --style basic \
      --prepare "$prepare" --export-markdown "$OUT/rounds/$name-$round.md" \
      --export-json "$OUT/rounds/$name-$round.json" "${args[@]}"
  done
  python3 - "$OUT" "$name" "$ROUNDS" <<'EOF'
import json, os, statistics, sys
out, name, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
pooled = {}
order = []  # as given: round 0 is not turned
for r in range(rounds):
    with open(os.path.join(out, "rounds", "%s-%d.json" % (name, r))) as f:
        for res in json.load(f)["results"]:
            if res["command"] not in pooled:
                order.append(res["command"])
                pooled[res["command"]] = {"command": res["command"], "times": [], "user": 0.0, "system": 0.0}
            p = pooled[res["command"]]
            p["user"] += res["user"] * len(res["times"])
            p["system"] += res["system"] * len(res["times"])
            p["times"] += res["times"]
results = []
for c in order:
    p = pooled[c]
    t = p["times"]
    p.update(mean=statistics.mean(t), stddev=statistics.stdev(t) if len(t) > 1 else 0.0,
             median=statistics.median(t), min=min(t), max=max(t), user=p["user"] / len(t),
             system=p["system"] / len(t))
    results.append(p)
with open(os.path.join(out, name + ".json"), "w") as f:
    json.dump({"results": results}, f, indent=1)
best = min(r["mean"] for r in results)
with open(os.path.join(out, name + ".md"), "w") as f:
    f.write("| Command | Mean [ms] | Median [ms] | Min [ms] | Max [ms] | Relative |\n")
    f.write("|:---|---:|---:|---:|---:|---:|\n")
    for r in results:
        f.write("| `%s` | %.1f ± %.1f | %.1f | %.1f | %.1f | %.2f |\n" % (
            r["command"], r["mean"] * 1e3, r["stddev"] * 1e3, r["median"] * 1e3, r["min"] * 1e3,
            r["max"] * 1e3, r["mean"] / best))
EOF
}

# --- each tool unpacks what was packed -----------------------------------
X=$WORK/x
for a in ui help; do
  for cmd in "$BENCH extract $CORPUS/archives/$a.zip $X" \
             "unzip -o -q -P $PW -d $X $CORPUS/archives/$a.zip" \
             "bsdtar --passphrase $PW -xf $CORPUS/archives/$a.zip -C $X"; do
    rm -rf "$X" && mkdir -p "$X"
    (set -f; $cmd)
    diff -r "$CORPUS/$a" "$X" >/dev/null || { echo "run.sh: wrong result of: ${cmd%% *} on $a.zip" >&2; exit 1; }
  done
done

# --- extraction ------------------------------------------------------------
for a in ui help; do
  compare "extract-$a" "sh -c 'rm -rf $X && mkdir -p $X && sync'" \
    "vrelok-bench extract ($a.zip)" "$PIN $BENCH extract $CORPUS/archives/$a.zip $X" \
    "unzip -o -q -P ($a.zip)" "$PIN unzip -o -q -P '$PW' -d $X $CORPUS/archives/$a.zip" \
    "bsdtar --passphrase -xf ($a.zip)" "$PIN bsdtar --passphrase '$PW' -xf $CORPUS/archives/$a.zip -C $X"
done

# --- peak memory -------------------------------------------------------------
peak() {  # command...: its peak resident set size in KiB
  rm -rf "$X" && mkdir -p "$X"
  /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'
}
{
  echo "| Archive | Unpacked (du) | vrelok-bench extract | unzip | bsdtar |"
  echo "|:---|---:|---:|---:|---:|"
  for a in ui help big; do
    content=$(du -sm --apparent-size "$CORPUS/$a" | cut -f1)
    v=$(peak "$BENCH" extract "$CORPUS/archives/$a.zip" "$X")
    u=$(peak unzip -o -q -P "$PW" -d "$X" "$CORPUS/archives/$a.zip")
    b=$(peak bsdtar --passphrase "$PW" -xf "$CORPUS/archives/$a.zip" -C "$X")
    echo "| $a.zip | $content MiB | $v KiB | $u KiB | $b KiB |"
  done
} > "$OUT/peak.md"

# --- folder copy -------------------------------------------------------------
C=$WORK/copy
rm -rf "$C"
"$BENCH" paints "$CORPUS/help/cz-html" "$C" > "$OUT/copy-paints.txt"
diff -r "$CORPUS/help/cz-html" "$C" >/dev/null || { echo "run.sh: the copy differs from its source" >&2; exit 1; }
compare copy "sh -c 'rm -rf $C && sync'" \
  "vrelok-bench copy" "$PIN $BENCH copy $CORPUS/help/cz-html $C" \
  "cp -r" "$PIN cp -r $CORPUS/help/cz-html $C"

# --- removal walk ------------------------------------------------------------
P=$WORK/production
# The same name tests as the walk: the running build (any path containing its
# name) is left alone, cs-CZ and cz-html go whole, cz-html.html and
# Translations/czech_cz.xml go. Byte-wise matching, like the walk's.
FIND="env LC_ALL=C find $P -path '*$KEEP*' -prune -o \\( -name cs-CZ -o -name cz-html \\) -prune -exec rm -rf {} +"
FIND+=" -o \\( -name cz-html.html -o -path '*/Translations/czech_cz.xml' \\) -exec rm -f {} +"
rm -rf "$WORK/p1" "$WORK/p2"
cp -a "$CORPUS/production" "$WORK/p1" && cp -a "$CORPUS/production" "$WORK/p2"
"$BENCH" walk "$WORK/p1" "$KEEP"
(set -f; eval "${FIND//$P/$WORK/p2}")
diff -r "$WORK/p1" "$WORK/p2" >/dev/null || { echo "run.sh: the walk and find differ" >&2; exit 1; }
removed=$(( $(find "$CORPUS/production" | wc -l) - $(find "$WORK/p1" | wc -l) ))
[ "$removed" -gt 0 ] || { echo "run.sh: the walk removed nothing" >&2; exit 1; }
rm -rf "$WORK/p1" "$WORK/p2"
compare walk "sh -c 'rm -rf $P && cp -a $CORPUS/production $P && sync'" \
  "vrelok-bench walk" "$PIN $BENCH walk $P $KEEP" \
  "find" "$PIN $FIND"

# --- summary -------------------------------------------------------------------
python3 - "$OUT" "$removed" > "$OUT/summary.md" <<'EOF'
import json, math, os, sys
out, removed = sys.argv[1], sys.argv[2]

def results(name):
    with open(os.path.join(out, name + ".json")) as f:
        return json.load(f)["results"]

def row(what, v, other, target, byMedians=False):
    r = v["mean"] / other["mean"]
    e = r * math.hypot((v["stddev"] or 0) / v["mean"], (other["stddev"] or 0) / other["mean"])
    m = v["median"] / other["median"]
    least = v["min"] / other["min"]
    if byMedians:
        verdict = "≤ %.2f by medians: %s" % (target, "met" if m <= target else "missed")
    else:
        verdict = "≤ %.1f: %s" % (target, "met" if r <= target else "missed")
    print("| %s | %.0f ± %.0f ms | %s: %.0f ± %.0f ms | %.2f ± %.2f | %.2f | %.2f | %s |" % (
        what, v["mean"] * 1e3, (v["stddev"] or 0) * 1e3, other["command"].split(" (")[0], other["mean"] * 1e3,
        (other["stddev"] or 0) * 1e3, r, e, m, least, verdict))

# The verdict goes by the means (against bsdtar by the medians, as that
# target is set); on a busy machine the medians and the fastest runs show
# what the operation costs undisturbed.
print("| Operation | Vrelok | Other tool | Ratio of means | of medians | of fastest runs | Target |")
print("|:---|---:|:---|---:|---:|---:|:---|")
for a in ("ui", "help"):
    v, u, b = results("extract-" + a)
    row("extract %s.zip" % a, v, u, 1.0)
    row("extract %s.zip" % a, v, b, 0.85, byMedians=True)
v, c = results("copy")
row("copy help/cz-html", v, c, 1.2)
v, f = results("walk")
row("walk production (%s entries removed)" % removed, v, f, 1.2)
EOF
{
  echo
  echo "Repaints of the progress window during the copy:"
  sed 's/^/    /' "$OUT/copy-paints.txt"
  echo
  echo "Peak resident set size:"
  echo
  cat "$OUT/peak.md"
  echo
  cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
  os=$(. /etc/os-release && echo "$PRETTY_NAME")
  echo "Machine: $(nproc) cores ($cpu), $os, Linux $(uname -r)."
  echo "Before the timings: load average $LOAD; other work kept the cores $BUSY% busy."
} >> "$OUT/summary.md"
rm -rf "$WORK"
cat "$OUT/summary.md"
