#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   - scripts/build.sh (the six binaries in dist/ and their import/export checks,
#     and the factory preset files)
#   - the unit tests natively (Release), with AddressSanitizer and
#     UndefinedBehaviorSanitizer, and the `tsan`-labelled ones with
#     ThreadSanitizer
#   - the Linux editor's tests on the X server (Xvfb), where a missing
#     display fails them
#   - the same unit tests cross-built for Windows x86 and x64, under Wine
#   - the engine's and plug-in's tests cross-built for ARM64 Linux, under
#     qemu-aarch64, and a seeded render that must match the x86-64 bits
#   - the cross-platform checks in tests/wine/ (Windows hosts under Wine
#     against the Linux build)
#   - the LV2 bundle in LV2 tools and hosts (scripts/test-lv2.sh)
#   - scripts/test-vst3.sh (the VST 3 bundles in Ardour)
#   - the packages in dist/packages/ (scripts/test-packaging.sh)
#   - the CLAP checks of scripts/test-clap.sh (Qtractor's scanner, sprinz
#     validate on every Sprinz.clap)
#   - the plug-in in Ardour 7, headless (scripts/test-ardour.sh)
# Ends with "N passed, N failed" over all of them; exits non-zero on any
# failure. Build logs go to build/logs/.
set -uo pipefail
export LC_ALL=C
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
jobs=$(nproc)
logs=$root/build/logs

passed=0
failed=0
failures=()
reruns=()
timings=()
script_start=$SECONDS

note_failure() { failed=$((failed + 1)); failures+=("$1"); }

# stage NAME COMMAND...: runs the command, times it, keeps its status.
stage() {
  local name=$1 start=$SECONDS rc
  shift
  echo
  echo "=== $name"
  "$@"
  rc=$?
  timings+=("$(printf '%-24s %4ds%s' "$name" $((SECONDS - start)) "$([[ $rc -ne 0 ]] && echo '  (failed)')")")
  return $rc
}

# build PRESET [TARGET...]: configure a preset and build the targets (all by
# default), output to a log.
build() {
  local preset=$1 log=$logs/build-$1.log
  shift
  local targets=()
  [[ $# -gt 0 ]] && targets=(--target "$@")
  if cmake --preset "$preset" >"$log" 2>&1 &&
      cmake --build --preset "$preset" -j "$jobs" "${targets[@]}" >>"$log" 2>&1; then
    echo "built $preset"
  else
    echo "build of $preset failed; end of $log:"
    tail -n 60 "$log"
    note_failure "build $preset"
    return 1
  fi
}

# ctest_counts LOG: "total failed" from a ctest log, nothing when it has no result.
ctest_counts() {
  grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1 |
    sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2 \1/'
}

# add_ctest_counts PRESET TOTAL FAILED: adds one ctest result to the totals.
add_ctest_counts() {
  local preset=$1 total=$2 bad=$3
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  if [[ $bad -ne 0 ]]; then
    failures+=("ctest $preset: $bad of $total")
    return 1
  fi
}

# run_ctest PRESET [ARGS...]: runs ctest and adds its counts to the totals.
run_ctest() {
  local preset=$1 log=$logs/ctest-$1.log counts
  shift
  ctest --preset "$preset" -j "$jobs" "$@" 2>&1 | tee "$log"
  counts=$(ctest_counts "$log")
  if [[ -z $counts ]]; then
    echo "ctest $preset: no test result (no tests found?)"
    note_failure "ctest $preset"
    return 1
  fi
  add_ctest_counts "$preset" $counts
}

# run_wine_ctest PRESET: run_ctest for a Windows build under Wine. Now and
# then Wine cannot bring up its desktop for a burst of programs that start
# together, and their first window is never made; the tests that fail get
# one more run, one at a time, and the summary names those that passed only
# then.
run_wine_ctest() {
  local preset=$1 log=$logs/ctest-$1.log again=$logs/ctest-$1-again.log counts first total bad
  ctest --preset "$preset" -j "$jobs" 2>&1 | tee "$log"
  counts=$(ctest_counts "$log")
  if [[ -z $counts ]]; then
    echo "ctest $preset: no test result (no tests found?)"
    note_failure "ctest $preset"
    return 1
  fi
  read -r total bad <<<"$counts"
  [[ $bad -eq 0 ]] && { add_ctest_counts "$preset" "$total" 0; return; }
  first=$(grep -E '^\s+[0-9]+ - \S+ \(' "$log" | awk '{print $3}' | xargs)
  echo
  echo "ctest $preset: $bad failed ($first); once more, one at a time"
  ctest --preset "$preset" --rerun-failed 2>&1 | tee "$again"
  counts=$(ctest_counts "$again")
  [[ -z $counts ]] && counts="$bad $bad"
  read -r _ bad <<<"$counts"
  [[ $bad -eq 0 ]] && reruns+=("ctest $preset: passed on the second run: $first")
  add_ctest_counts "$preset" "$total" "$bad"
}

# run_checks NAME COMMAND...: counts the "ok -" / "not ok -" lines of a check script.
run_checks() {
  local name=$1 log=$logs/$1.log ok bad rc
  shift
  "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  ok=$(grep -c '^ok - ' "$log")
  bad=$(grep -c '^not ok - ' "$log")
  passed=$((passed + ok))
  failed=$((failed + bad))
  [[ $bad -ne 0 ]] && failures+=("$name: $bad failed")
  if [[ $rc -ne 0 && $bad -eq 0 ]]; then
    note_failure "$name (exited with an error)"
  fi
  [[ $rc -eq 0 ]]
}

# test_programs BINDIR CTEST-ARGS...: the programs in BINDIR that the tests
# ctest selects with those arguments run (each once), which are the targets
# to build for them. A test's name need not be its program's (one program
# may run as several tests), so its command tells, which may start with an
# emulator; ctest shows no command for a program not built yet and run
# directly, and such a test is named after its program.
test_programs() {
  local bin=$1
  shift
  ctest "$@" --show-only=json-v1 | python3 -c '
import json, os, sys
bin, seen = os.path.realpath(sys.argv[1]), []
for test in json.load(sys.stdin).get("tests", []):
    words = test.get("command") or []
    program = next((w for w in words if os.path.dirname(os.path.realpath(w)) == bin), None)
    name = os.path.basename(program) if program else test["name"]
    if name not in seen:
        seen.append(name)
print(" ".join(seen))' "$bin"
}

# --- machine set-up -------------------------------------------------------
stage "packages" bash scripts/deps.sh test || {
  echo "cannot install the packages the tests need"
  echo "0 passed, 1 failed"
  exit 1
}
mkdir -p "$logs"

# One X display and one Wine prefix for the whole run, both under build/ and
# both gone at the end. Windows need a display; a fresh prefix takes a while
# to make, so it is made in the background while the Linux builds run.
export WINEPREFIX=$root/build/wineprefix WINEDEBUG=-all
# No desktop menu entries in the user's home for the prefix's programs.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
xvfb_pid=
cleanup() {
  wineserver -k >/dev/null 2>&1
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

start_display() {
  local fd_file=$root/build/xvfb.display
  rm -f "$fd_file"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" >"$logs/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $fd_file ]] && break
    sleep 0.1
  done
  if [[ ! -s $fd_file ]]; then
    echo "Xvfb did not start:"
    cat "$logs/xvfb.log"
    return 1
  fi
  export DISPLAY=:$(head -n 1 "$fd_file")
  echo "X display $DISPLAY"
}
stage "display" start_display || note_failure "Xvfb"

wineserver -k >/dev/null 2>&1
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# A persistent server spares every test program the server's start-up.
wineserver -p >"$logs/wineserver.log" 2>&1
# No Mono or Gecko installer prompts: nothing here needs them.
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mscoree,mshtml=" wineboot -i >"$logs/wineboot.log" 2>&1 &
wineboot_pid=$!

# Wine's desktop process (explorer.exe /desktop) is started by the first
# program that opens a window, and it keeps that program's standard output
# and error open: ctest, or a pipe, then waits for them until the desktop
# closes, long after the program is done, and a ctest slot is held all
# that time. A desktop started here, its output in a log, stays up for the
# whole run, so that no test program starts one.
start_wine_desktop() {
  local try pid
  for try in 1 2 3; do
    wine explorer.exe /desktop </dev/null >>"$logs/wine-desktop.log" 2>&1 &
    pid=$!
    sleep 2
    if kill -0 "$pid" 2>/dev/null; then
      echo "Wine desktop up"
      return 0
    fi
  done
  echo "the Wine desktop did not stay up; the programs start their own"
}

wait_for_wine() {
  local start=$SECONDS
  wait "$wineboot_pid"
  local rc=$?
  echo "Wine prefix ready (waited $((SECONDS - start))s)"
  [[ $rc -eq 0 ]] && start_wine_desktop
  return $rc
}

# --- builds and tests -----------------------------------------------------
if stage "build.sh" bash scripts/build.sh; then
  passed=$((passed + 1))
else
  note_failure "build.sh"
fi

stage "linux" build linux && stage "linux ctest" run_ctest linux

# --- the Linux editor on the X server -------------------------------------
# The linux ctest above ran them on the display too; here a missing or
# broken display fails them instead of letting them skip.
if [[ -n ${DISPLAY:-} ]]; then
  SPRINZ_REQUIRE_DISPLAY=1 stage "x11 ctest" run_ctest linux -L '^x11$'
fi

# --- the LV2 bundle in LV2 tools and hosts --------------------------------
stage "lv2 hosts" run_checks lv2-hosts bash scripts/test-lv2.sh dist/linux-x86_64/Sprinz.lv2 build/linux/bin

wine_ready=1
stage "wine prefix" wait_for_wine || { wine_ready=0; note_failure "wineboot"; tail -n 20 "$logs/wineboot.log"; }

for preset in windows-x86 windows-x64; do
  if stage "$preset" build "$preset" && [[ $wine_ready -eq 1 ]]; then
    stage "$preset ctest" run_wine_ctest "$preset"
  fi
done

# ARM64 under qemu: only the tests the preset selects are built (the
# emulator is slow), then seeded renders against the x86-64 host.
build_aarch64() {
  local tests
  cmake --preset linux-aarch64 >"$logs/build-linux-aarch64.log" 2>&1 || { build linux-aarch64; return; }
  tests=$(test_programs build/linux-aarch64/bin --preset linux-aarch64)
  [[ -n $tests ]] || { echo "no ARM64 tests found"; note_failure "linux-aarch64 tests"; return 1; }
  build linux-aarch64 $tests
}
aarch64_render() {
  bash tests/aarch64/check_render.sh dist/linux-x86_64/sprinz dist/linux-aarch64/sprinz \
    resources/examples/clip.wav "$root/build/aarch64-render"
}
if stage "linux-aarch64" build_aarch64; then
  stage "linux-aarch64 ctest" run_ctest linux-aarch64
  stage "aarch64 render" run_checks aarch64-render aarch64_render
fi

wine_checks() {
  local dist=$root/dist work=$root/build/wine-checks wav_diff=$root/build/linux/bin/wav_diff arch
  rm -rf "$work"
  for arch in windows-x86 windows-x64; do
    bash tests/wine/check_info.sh "$dist/linux-x86_64/sprinz" "$dist/linux-x86_64/Sprinz.so" \
      "$dist/$arch/sprinz.exe" "$dist/$arch/Sprinz.dll" "$work/info-$arch"
  done
  bash tests/wine/check_render.sh "$dist/linux-x86_64/sprinz" "$wav_diff" \
    resources/examples/clip.wav "$work/render" "$dist/windows-x86/sprinz.exe" "$dist/windows-x64/sprinz.exe"
  bash tests/wine/check_presets.sh "$dist/presets" "$work/presets" \
    "$dist/windows-x86/sprinz.exe" "$dist/windows-x64/sprinz.exe"
}
if [[ $wine_ready -eq 1 && -x dist/windows-x64/sprinz.exe && -x build/linux/bin/wav_diff ]]; then
  stage "wine checks" run_checks wine-checks wine_checks
else
  note_failure "wine checks (no binaries or no Wine prefix)"
fi

# The VST 3 bundles in hosts: Ardour's scanner and sessions.
if [[ -d dist/linux-x86_64/Sprinz.vst3 ]]; then
  stage "vst3 checks" run_checks vst3 bash scripts/test-vst3.sh
else
  note_failure "vst3 checks (no bundles)"
fi

if [[ -d dist/packages ]]; then
  stage "packaging" run_checks packaging bash scripts/test-packaging.sh
else
  note_failure "packaging (no dist/packages)"
fi

# The plug-in in Ardour 7, headless, for every format built (scripts/test-ardour.sh).
stage "ardour" run_checks ardour bash scripts/test-ardour.sh

stage "linux-asan" build linux-asan && stage "linux-asan ctest" run_ctest linux-asan
# --- sprinz validate on every build we ship -------------------------------
# The release Sprinz.so, the AddressSanitizer build's (loaded by that
# build's sprinz) and both DLLs under Wine. Every check line is counted,
# named after the build it ran on. The runs go side by side, each into a
# log of its own, and the logs are printed in a fixed order when all are
# done.
validate_one() {  # build-name command...
  local name=$1 rc
  shift
  "$@" 2>&1 | sed -E "s/^(not )?ok - /&$name /"
  rc=${PIPESTATUS[0]}
  [[ $rc -ne 0 && $rc -ne 1 ]] && echo "not ok - $name validate: could not run (exit status $rc)"
  return 0
}
validate_checks() {
  local seconds=2 dir=$logs/validate runs=() run
  rm -rf "$dir"
  mkdir -p "$dir"
  validate_start() {  # build-name command...
    runs+=("$dir/$1.log")
    validate_one "$@" >"$dir/$1.log" 2>&1 &
  }
  validate_start linux dist/linux-x86_64/sprinz validate --strict --plugin dist/linux-x86_64/Sprinz.so --seconds $seconds
  validate_start linux-asan build/linux-asan/bin/sprinz validate --strict --plugin build/linux-asan/bin/Sprinz.so \
    --seconds $seconds
  # The LV2 bundle, through the tool's LV2 host.
  [[ -d dist/linux-x86_64/Sprinz.lv2 ]] && validate_start linux-lv2 dist/linux-x86_64/sprinz validate --strict \
    --plugin dist/linux-x86_64/Sprinz.lv2 --seconds $seconds
  if [[ $wine_ready -eq 1 ]]; then
    local arch
    for arch in windows-x86 windows-x64; do
      validate_start "$arch" wine "dist/$arch/sprinz.exe" validate --strict --plugin "dist/$arch/Sprinz.dll" --seconds $seconds
    done
  else
    runs+=("$dir/wine.log")
    echo "not ok - validate under Wine: no Wine prefix" >"$dir/wine.log"
  fi
  wait
  for run in "${runs[@]}"; do
    cat "$run"
  done
}
if [[ -x build/linux-asan/bin/sprinz && -x dist/linux-x86_64/sprinz ]]; then
  stage "validate" run_checks validate validate_checks
else
  note_failure "validate (no binaries)"
fi

# --- CLAP: Qtractor's scanner, sprinz validate on each Sprinz.clap and on a
# plug-in broken on purpose (scripts/test-clap.sh) ----------------------------
if [[ -x dist/linux-x86_64/sprinz && -f build/linux/bin/BrokenClap.clap ]]; then
  stage "clap" run_checks clap env WINE_READY=$wine_ready bash scripts/test-clap.sh
else
  note_failure "clap checks (no binaries)"
fi

# ThreadSanitizer runs only the tests labelled tsan, so only they are built.
build_tsan() {
  local tests
  cmake --preset linux-tsan >"$logs/build-linux-tsan.log" 2>&1 || { build linux-tsan; return; }
  tests=$(test_programs build/linux-tsan/bin --test-dir build/linux-tsan -L '^tsan$')
  [[ -n $tests ]] || { echo "no ThreadSanitizer tests found"; note_failure "linux-tsan tests"; return 1; }
  build linux-tsan $tests
}
stage "linux-tsan" build_tsan && stage "linux-tsan ctest" run_ctest linux-tsan

# Each fuzz target for a minute on its committed seeds and findings, with
# AddressSanitizer and UndefinedBehaviorSanitizer; longer runs are by hand
# (scripts/fuzz.sh TARGET SECONDS).
fuzz_check() {  # target
  local fuzz_jobs=$jobs
  [[ $fuzz_jobs -gt 4 ]] && fuzz_jobs=4
  if FUZZ_JOBS=$fuzz_jobs bash scripts/fuzz.sh "$1" 60 >"$logs/fuzz-$1.log" 2>&1; then
    echo "ok - fuzz $1: $(tail -n 1 "$logs/fuzz-$1.log")"
  else
    echo "not ok - fuzz $1: findings or a failed build; end of $logs/fuzz-$1.log:"
    tail -n 20 "$logs/fuzz-$1.log"
  fi
}
for target in png skin font preset host; do
  stage "fuzz $target" run_checks "fuzz-$target" fuzz_check "$target"
done

# The benchmarks are run by hand (their figures depend on the machine); here
# they only have to build.
if [[ -f bench/CMakeLists.txt ]]; then
  stage "bench (build only)" build bench sprinz_bench sprinz_render_bench sprinz_png_bench
fi

# --- summary --------------------------------------------------------------
echo
echo "=== timings"
printf '%s\n' "${timings[@]}"
printf '%-24s %4ds\n' "total" $((SECONDS - script_start))
if [[ ${#reruns[@]} -ne 0 ]]; then
  echo
  echo "=== passed only when run again"
  printf '  %s\n' "${reruns[@]}"
fi
if [[ ${#failures[@]} -ne 0 ]]; then
  echo
  echo "=== failures"
  printf '  %s\n' "${failures[@]}"
fi
echo
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
