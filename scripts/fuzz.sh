#!/usr/bin/env bash
# Builds a libFuzzer target (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build/fuzz and runs it for SECONDS on a working copy of its seed corpus.
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# Targets: png, skin, font, preset, host. FUZZ_JOBS sets the number of parallel workers (default 4).
# Findings land in build/fuzz/TARGET/artifacts/; keep each one as a file in
# fuzz/crashers/TARGET/ once it is fixed. Exits non-zero when there are any.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if [[ $# -lt 2 ]]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2

# One case per target: the fuzzer binary and its dictionary, if any.
case "$target" in
  png)
    fuzzer=png_fuzzer
    dict=fuzz/png/png.dict
    ;;
  skin)
    fuzzer=skin_fuzzer
    dict=fuzz/skin/skin.dict
    ;;
  font)
    fuzzer=font_fuzzer
    dict=fuzz/font/font.dict
    ;;
  preset)
    fuzzer=preset_fuzzer
    dict=fuzz/preset/preset.dict
    ;;
  host)
    fuzzer=host_fuzzer
    dict=
    ;;
  *)
    echo "fuzz.sh: unknown target '$target' (known: png, skin, font, preset, host)" >&2
    exit 2
    ;;
esac

build=build/fuzz
cmake -S fuzz -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "$fuzzer"

work="$build/$target"
mkdir -p "$work/corpus" "$work/artifacts"
cp -n "fuzz/$target/corpus/"* "$work/corpus/" 2>/dev/null || true
# Earlier findings are good seeds too.
cp -n "fuzz/crashers/$target/"* "$work/corpus/" 2>/dev/null || true

options=(-max_total_time="$seconds" -fork="${FUZZ_JOBS:-4}" -ignore_crashes=1
  -timeout=10 -rss_limit_mb=2560 -artifact_prefix="$work/artifacts/" -print_final_stats=1)
[[ -n "$dict" ]] && options+=(-dict="$dict")

"$build/$fuzzer" "${options[@]}" "$@" "$work/corpus" 2>&1 | tee "$work/fuzz.log" | grep -vE '^#[0-9]+' || true

shopt -s nullglob
findings=("$work"/artifacts/crash-* "$work"/artifacts/leak-* "$work"/artifacts/timeout-* "$work"/artifacts/oom-*)
echo "fuzz.sh: $target ran ${seconds}s; corpus $(ls "$work/corpus" | wc -l) inputs; ${#findings[@]} findings"
for f in "${findings[@]}"; do echo "  $f"; done
[[ ${#findings[@]} -eq 0 ]]
