#!/usr/bin/env bash
# Runs every fuzz target for long (SECONDS_EACH, 600 by default), JOBS at a
# time (1), from the committed seeds plus the corpus earlier runs grew in
# build/fuzz-long/, and prints a table of executions, coverage and time.
# A crash stops nothing else: its input is kept in build/fuzz-long/ and the
# script exits non-zero at the end.
#   TARGETS="extract_archive entry_names": only these
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SECONDS_EACH=${SECONDS_EACH:-600}
JOBS=${JOBS:-1}
WORK=$ROOT/build/fuzz-long
OUT=$ROOT/build/bench-results
mkdir -p "$WORK" "$OUT"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
all=$(ls fuzz/corpus)
TARGETS=${TARGETS:-$all}

# Extraction writes a file per input: a memory-backed temporary folder keeps
# the disk out of the figures.
[ -d /dev/shm ] && export TMPDIR=/dev/shm

run_one() {
  local name=$1
  mkdir -p "$WORK/corpus/$name"
  local dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  local start end rc=0
  start=$(date +%s)
  "build/fuzz/bin/${name}_fuzz" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$WORK/$name-" "${dict[@]}" \
    "$WORK/corpus/$name" "fuzz/corpus/$name" >"$WORK/$name.log" 2>&1 || rc=$?
  end=$(date +%s)
  echo "$rc $((end - start))" >"$WORK/$name.result"
}

running=0
for name in $TARGETS; do
  echo "fuzz: $name for ${SECONDS_EACH}s"
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

status=0
table="$OUT/fuzz.md"
{
  echo "| target | result | time (s) | executions | exec/s | edges covered | of instrumented | features | corpus | peak RSS (MB) |"
  echo "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|"
  for name in $TARGETS; do
    read -r rc secs <"$WORK/$name.result"
    log=$WORK/$name.log
    execs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$log" | tail -n 1)
    speed=$(sed -nE 's/^stat::average_exec_per_sec: *([0-9]+)/\1/p' "$log" | tail -n 1)
    rss=$(sed -nE 's/^stat::peak_rss_mb: *([0-9]+)/\1/p' "$log" | tail -n 1)
    instrumented=$(sed -nE 's/^INFO: Loaded 1 modules +\(([0-9]+) inline 8-bit counters\).*/\1/p' "$log" | head -n 1)
    last=$(grep -E '^#[0-9]+' "$log" | grep -E 'cov: ' | tail -n 1)
    cov=$(sed -nE 's/.*cov: ([0-9]+).*/\1/p' <<<"$last")
    ft=$(sed -nE 's/.*ft: ([0-9]+).*/\1/p' <<<"$last")
    corp=$(sed -nE 's/.*corp: ([0-9]+)\/.*/\1/p' <<<"$last")
    result=clean
    if [ "$rc" != 0 ]; then result="FAILED ($rc)"; status=1; fi
    echo "| $name | $result | $secs | ${execs:-?} | ${speed:-?} | ${cov:-?} | ${instrumented:-?} | ${ft:-?} | ${corp:-?} | ${rss:-?} |"
  done
} >"$table"
cat "$table"
exit $status
