#!/usr/bin/env bash
# Peak memory of ExtractArchive on hostile archives next to an ordinary one:
# an entry whose data inflates to 1 GiB while it declares 100 bytes, a central
# directory that claims 65,535 entries, and names of 65,535 bytes. Plain
# (unencrypted) entries, which the extraction reads too. Results in
# build/bench-results/hostile-memory.md.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build/bench
WORK=build/bench-hostile
OUT=build/bench-results
mkdir -p "$WORK" "$OUT"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$BUILD" --target vrelok-bench >/dev/null

python3 - "$WORK" <<'PY'
import struct, sys, zipfile, zlib, os
work = sys.argv[1]

def patch_sizes(path, declared):
    b = bytearray(open(path, "rb").read())
    struct.pack_into("<I", b, 22, declared)                      # local header
    c = b.find(b"PK\x01\x02")
    struct.pack_into("<I", b, c + 24, declared)                  # central header
    open(path, "wb").write(b)

with zipfile.ZipFile(f"{work}/ordinary.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("cs-CZ/strings.xml", "<s>Soubor</s>\n" * 1000)

# 1 GiB of zeros deflates to about 1 MiB; written in pieces to keep this script small.
path = f"{work}/inflates.zip"
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    with z.open("cs-CZ/bomb.bin", "w", force_zip64=False) as f:
        piece = bytes(1 << 20)
        for _ in range(1023):
            f.write(piece)
patch_sizes(path, 100)

path = f"{work}/many.zip"
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    for i in range(3):
        z.writestr(f"cs-CZ/{i}.xml", "x")
b = bytearray(open(path, "rb").read())
e = b.rfind(b"PK\x05\x06")
struct.pack_into("<HH", b, e + 8, 65535, 65535)
open(path, "wb").write(b)

with zipfile.ZipFile(f"{work}/long-names.zip", "w", zipfile.ZIP_STORED) as z:
    for i in range(16):
        z.writestr(("n" * 65529) + f"{i:02d}.xml", "x")
PY

{
  echo "| Archive | Size on disk | Peak RSS | What was written |"
  echo "|---|---:|---:|---|"
  for a in ordinary inflates many long-names; do
    rm -rf "$WORK/target" && mkdir -p "$WORK/target"
    peak=$("$BUILD/bin/vrelok-bench" --peak extract "$WORK/$a.zip" "$WORK/target" 2>&1 | sed -nE 's/peak RSS: ([0-9]+) KiB/\1/p')
    files=$(find "$WORK/target" -type f | wc -l)
    bytes=$(find "$WORK/target" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
    echo "| $a.zip | $(du -h "$WORK/$a.zip" | cut -f1) | $((peak / 1024)) MiB | $files files, $bytes bytes |"
  done
} > "$OUT/hostile-memory.md"
cat "$OUT/hostile-memory.md"
