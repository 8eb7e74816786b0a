#!/bin/sh
# An archive made by a tool we did not write, from fixture-content/, with the
# localization's password: Info-ZIP's (data descriptors) or 7-Zip's (ZipCrypto).
# usage: make_fixtures.sh OUT infozip|7zip TOOL
set -eu
out=$1
kind=$2
tool=$3
content=$(cd "$(dirname "$0")/fixture-content" && pwd)
password='Kq4]w;Tz8!pR2&mV(e6#Hs}b9?xN.'
mkdir -p "$out"
case $kind in
  infozip)
    rm -f "$out/infozip.zip"
    (cd "$content" && "$tool" -q -r -P "$password" "$out/infozip.zip" cs-CZ) ;;
  7zip)
    rm -f "$out/7zip.zip"
    (cd "$content" && "$tool" a -tzip -mem=ZipCrypto -p"$password" "$out/7zip.zip" cs-CZ >/dev/null) ;;
  *)
    echo "make_fixtures.sh: no such archive: $kind" >&2
    exit 2 ;;
esac
