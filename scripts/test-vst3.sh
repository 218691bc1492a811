#!/usr/bin/env bash
# Script-level checks of the VST 3 bundles in dist/ (made by build.sh), one
# "ok - " or "not ok - " line each:
#   - the bundle layout, with moduleinfo.json where it belongs
#   - Ardour 7's VST 3 scanner loads the Linux bundle and lists Sprinz with
#     the class id moduleinfo.json names, stereo in and out
#   (Ardour's sessions, renders, programs, state and editor with the bundle
#   are checked with the other formats', in scripts/test-ardour.sh)
#   - sprinz info, render and validate --strict on each bundle: natively, and
#     the Windows bundle under Wine by both Windows builds
# Needs the ardour package, dist/ and, for Wine, WINEPREFIX (test.sh sets
# it); run from the repository root: scripts/test-vst3.sh [WORKDIR]
set -uo pipefail
export LC_ALL=C
cd "$(dirname "${BASH_SOURCE[0]}")/.."
work=${1:-build/vst3-checks}
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

check() {  # description command...
  local what=$1
  shift
  if "$@" >"$work/last.log" 2>&1; then
    echo "ok - $what"
  else
    echo "not ok - $what"
    sed 's/^/    /' "$work/last.log" | tail -n 20
  fi
}

linux=dist/linux-x86_64/Sprinz.vst3
windows=dist/windows-vst3/Sprinz.vst3

layout() {
  local f
  for f in "$linux/Contents/x86_64-linux/Sprinz.so" "$linux/Contents/Resources/moduleinfo.json" \
      "$windows/Contents/x86_64-win/Sprinz.vst3" "$windows/Contents/x86-win/Sprinz.vst3" \
      "$windows/Contents/Resources/moduleinfo.json"; do
    [[ -s $f ]] || { echo "missing $f"; return 1; }
  done
  i686-w64-mingw32-objdump -f "$windows/Contents/x86-win/Sprinz.vst3" | grep -q 'file format pei-i386' || return 1
  x86_64-w64-mingw32-objdump -f "$windows/Contents/x86_64-win/Sprinz.vst3" | grep -q 'file format pei-x86-64' ||
    return 1
}
check "VST 3 bundle layout: Linux x86_64, Windows x86 and x64, moduleinfo.json" layout

# The class id as moduleinfo.json has it.
module_cid() {
  sed -n 's/.*"CID": *"\([0-9A-F]\{32\}\)".*/\1/p' "$linux/Contents/Resources/moduleinfo.json"
}

scan() {
  local cache cid
  mkdir -p "$work/home"
  HOME=$work/home XDG_CACHE_HOME=$work/home/.cache LD_LIBRARY_PATH=/usr/lib/ardour7 \
    timeout 120 /usr/lib/ardour7/ardour-vst3-scanner -f "$PWD/$linux" || return 1
  cache=$(find "$work/home" -name '*.v3i' | head -n 1)
  [[ -n $cache ]] || { echo "no scanner cache written"; return 1; }
  cat "$cache"
  cid=$(module_cid)
  grep -q "uid=\"$cid\" name=\"Sprinz\" vendor=\"ORVA\" category=\"Fx|Pitch Shift\"" "$cache" || return 1
  grep -q 'n_inputs="2" n_outputs="2"' "$cache"
}
check "ardour-vst3-scanner lists Sprinz (ORVA, Fx|Pitch Shift, 2 in 2 out, the id of moduleinfo.json)" scan

# sprinz as a VST 3 host on each bundle: natively, and the Windows bundle
# under Wine by both Windows builds of sprinz (WINEPREFIX as test.sh sets
# it). Every validate line is counted, named after the build it ran on.
hosted() {  # name command...
  local name=$1 rc
  shift
  "$@" >"$work/$name.log" 2>&1
  rc=$?
  sed -nE "s/^(not )?ok - /&$name /p; s/^warn - /not ok - $name (warning) /p" "$work/$name.log"
  [[ $rc -ne 0 && $rc -ne 1 ]] && echo "not ok - $name: could not run (exit status $rc)"
  return 0
}
render_check() {  # name bundle sprinz-command...
  local name=$1 bundle=$2 out=$work/render-$1.wav
  shift 2
  "$@" info --plugin "$bundle" | grep -q '^format "VST 3"' &&
    "$@" render resources/examples/clip.wav "$out" --plugin "$bundle" --program Devilish --set Mix=100 &&
    [[ -s $out ]]
}
if [[ -x dist/linux-x86_64/sprinz ]]; then
  check "sprinz info and render through the Linux bundle" render_check linux "$linux" dist/linux-x86_64/sprinz
  hosted vst3-linux dist/linux-x86_64/sprinz validate --plugin "$linux" --seconds 2 --strict
fi
for arch in windows-x86 windows-x64; do
  [[ -x dist/$arch/sprinz.exe ]] || continue
  check "sprinz.exe ($arch, Wine) info and render through the Windows bundle" \
    render_check "$arch" "$windows" wine "dist/$arch/sprinz.exe"
  hosted "vst3-$arch" wine "dist/$arch/sprinz.exe" validate --plugin "$windows" --seconds 2 --strict
done
