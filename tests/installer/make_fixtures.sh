#!/bin/sh
# Archives made by tools we did not write, from fixture-content/, with the
# localization's password: Info-ZIP (data descriptors) and 7-Zip (ZipCrypto).
set -eu
out=$1
content=$(cd "$(dirname "$0")/fixture-content" && pwd)
password='Kq4]w;Tz8!pR2&mV(e6#Hs}b9?xN.'
mkdir -p "$out"
rm -f "$out/infozip.zip" "$out/7zip.zip"
(cd "$content" && zip -q -r -P "$password" "$out/infozip.zip" cs-CZ)
(cd "$content" && 7z a -tzip -mem=ZipCrypto -p"$password" "$out/7zip.zip" cs-CZ >/dev/null)
