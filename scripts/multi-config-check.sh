#!/usr/bin/env bash
# One layout under every generator: the win64 build configured with a
# multi-configuration generator ("Ninja Multi-Config", as Visual Studio's is)
# must put every module and program where the single-configuration build puts
# it, so add-in folders hold their module beside the manifest and the tests
# find what they run. Configure only; the build graph names every output.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dir=build/win64-multi
cmake --preset win64 -B "$dir" -G "Ninja Multi-Config" --fresh > build/win64-multi-configure.log 2>&1 ||
  { cat build/win64-multi-configure.log; exit 1; }
status=0
for config in Release Debug; do
  outputs=$(ninja -C "$dir" -f "build-$config.ninja" -t targets all | sed -n 's/^\([^:]*\): .*/\1/p')
  for want in addins/Vrelok/Vrelok.dll addins/Tondrel/Tondrel.dll addins/Probe/Probe.dll \
              bin/fusion-sim.exe bin/XInterface10.dll bin/Vrelokpurge.exe bin/addin_test.exe; do
    grep -qxF "$want" <<<"$outputs" || { echo "FAILED: $config: no $want"; status=1; }
  done
  stray=$(grep -E '(^|/)(Release|Debug|RelWithDebInfo|MinSizeRel)/[^/]*\.(dll|exe)$' <<<"$outputs" || true)
  [ -z "$stray" ] || { echo "FAILED: $config: outputs in a configuration's folder:"; echo "$stray"; status=1; }
done
for m in Vrelok Tondrel Probe; do
  [ -f "$dir/addins/$m/$m.manifest" ] || { echo "FAILED: no addins/$m/$m.manifest"; status=1; }
done
[ $status -eq 0 ] && echo "== multi-config: modules, programs and manifests where the single-configuration build has them"
exit $status
