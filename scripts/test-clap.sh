#!/usr/bin/env bash
# The CLAP checks that need the built binaries and other programs, one
# "ok - " or "not ok - " line each (scripts/test.sh counts them):
#   - Qtractor's scanner loads dist/linux-x86_64/Sprinz.clap headless and
#     lists it with two audio inputs and two outputs, and an editor (GUI)
#   - Qtractor itself, on the X display, loads it on an audio track from a
#     session and shows its editor (scripts/qtractor-clap.sh)
#   - `sprinz validate --strict` passes on each Sprinz.clap (the Windows ones under
#     Wine, when WINE_READY=1) and fails on the plug-in broken on purpose
# Run from the repository root after scripts/build.sh and the linux build.
set -uo pipefail
export LC_ALL=C
cd "$(dirname "${BASH_SOURCE[0]}")/.."
dist=dist
broken=build/linux/bin/BrokenClap.clap
seconds=${CLAP_VALIDATE_SECONDS:-2}

scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan
# Its protocol: one "TYPE:path" line per plug-in on stdin; per plug-in it
# prints "CLAP|name|audio ins:outs|midi ins:outs|params ins:outs|flags|file|index|id".
line=$(printf 'CLAP:%s\n' "$PWD/$dist/linux-x86_64/Sprinz.clap" | timeout 60 "$scanner" 2>/dev/null | grep '^CLAP|' | head -n 1)
flags=$(cut -d '|' -f 6 <<<"$line")
if [[ "$line" == "CLAP|Sprinz|2:2|"* && ",$flags," == *",GUI,"* ]]; then
  echo "ok - qtractor_plugin_scan lists Sprinz.clap: $line"
else
  echo "not ok - qtractor_plugin_scan on Sprinz.clap printed [$line]"
fi

if [[ -n ${DISPLAY:-} ]]; then
  # Qtractor ends with a crash of its own on SIGTERM when its engine never
  # started; the shell's note of it goes.
  bash scripts/qtractor-clap.sh "$dist/linux-x86_64/Sprinz.clap" build/linux/bin/clap_x_input build/qtractor-clap 2>/dev/null
else
  echo "not ok - Qtractor with Sprinz.clap: no X display"
fi

# validate_clap NAME COMMAND...: one line for the whole report, its failed
# checks beneath it when there are any.
validate_clap() {
  local name=$1 out rc
  shift
  out=$("$@" 2>&1)
  rc=$?
  if [[ $rc -eq 0 ]]; then
    echo "ok - sprinz validate on $name: $(grep -c '^ok - ' <<<"$out") checks passed"
  else
    echo "not ok - sprinz validate on $name (exit status $rc)"
    grep '^not ok' <<<"$out" | sed 's/^/    /'
  fi
}

# The three runs go side by side, each into a file of its own, printed in
# this order when all are done.
reports=build/clap-validate
rm -rf "$reports"
mkdir -p "$reports"
validate_clap linux-x86_64/Sprinz.clap \
  "$dist/linux-x86_64/sprinz" validate --plugin "$dist/linux-x86_64/Sprinz.clap" --seconds "$seconds" --strict \
  >"$reports/1-linux-x86_64" &
if [[ ${WINE_READY:-0} -eq 1 ]]; then
  n=2
  for arch in windows-x86 windows-x64; do
    validate_clap "$arch/Sprinz.clap" \
      wine "$dist/$arch/sprinz.exe" validate --plugin "$dist/$arch/Sprinz.clap" --seconds "$seconds" --strict \
      >"$reports/$n-$arch" &
    n=$((n + 1))
  done
else
  echo "not ok - sprinz validate on the Windows Sprinz.clap: no Wine prefix" >"$reports/2-windows"
fi
wait
cat "$reports"/*

# The broken plug-in must fail, with its faults named.
out=$("$dist/linux-x86_64/sprinz" validate --plugin "$broken" --seconds 1 2>&1)
rc=$?
if [[ $rc -eq 1 ]] && grep -q '^not ok' <<<"$out"; then
  echo "ok - sprinz validate reports the broken fixture: $(grep -c '^not ok' <<<"$out") checks failed"
else
  echo "not ok - sprinz validate on the broken fixture exited $rc without naming a fault"
fi
