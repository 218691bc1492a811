#!/usr/bin/env bash
# check_render.sh LINUX_SPRINZ WAV_DIFF CLIP WORKDIR WIN_SPRINZ...
#
# Renders CLIP with the built-in Sprinz through each factory program with a
# fixed seed in double precision, once with the Linux host and once with each
# Windows host under Wine, and requires them to agree (identical bits
# expected, 1e-12 allowed). Also makes sure the comparison can fail: two
# programs, or two seeds, must give different renders. Prints one "ok -" or
# "not ok -" line per check; exits 1 if any check failed.
set -uo pipefail
export LC_ALL=C
[[ $# -ge 5 ]] || { echo "usage: $0 LINUX_SPRINZ WAV_DIFF CLIP WORKDIR WIN_SPRINZ..." >&2; exit 2; }
linux_tool=$(realpath "$1") wav_diff=$(realpath "$2") clip=$(realpath "$3") work=$4
shift 4
win_tools=()
for t in "$@"; do win_tools+=("$(realpath "$t")"); done
mkdir -p "$work"
cp "$clip" "$work/clip.wav"
cd "$work" || exit 2
failures=0

ok() { echo "ok - render: $1"; }
not_ok() { echo "not ok - render: $1"; failures=$((failures + 1)); }

seed=1234
programs=(Devilish Helium)
render=(render clip.wav)

for program in "${programs[@]}"; do
  rm -f "linux-$program.wav"
  if ! "$linux_tool" "${render[@]}" "linux-$program.wav" --program "$program" --seed $seed \
      --format double </dev/null 2>"linux-$program.err"; then
    not_ok "$program: Linux render failed: $(head -1 "linux-$program.err")"
  elif [[ ! -s linux-$program.wav ]]; then
    not_ok "$program: Linux render wrote no file"
  fi
done

for win_tool in "${win_tools[@]}"; do
  name=$(basename "$(dirname "$win_tool")")
  for program in "${programs[@]}"; do
    out=$name-$program.wav
    rm -f "$out"
    if [[ ! -s linux-$program.wav ]]; then
      not_ok "$name $program: no Linux render to compare with"
      continue
    fi
    # Relative paths: the Windows host sees them in its current directory.
    if ! wine "$win_tool" "${render[@]}" "$out" --program "$program" --seed $seed \
        --format double </dev/null 2>"$name-$program.err"; then
      not_ok "$name $program: render failed: $(tr -d '\r' <"$name-$program.err" | head -1)"
    elif result=$("$wav_diff" "linux-$program.wav" "$out" --tolerance 1e-12 2>&1); then
      ok "$name $program, seed $seed, against Linux: $result"
    else
      not_ok "$name $program, seed $seed, against Linux: $result"
    fi
  done
done

# The comparison has to be able to tell renders apart.
if [[ ! -s linux-Devilish.wav || ! -s linux-Helium.wav ]]; then
  not_ok "renders differ by program and by seed: no Linux renders"
else
  if "$wav_diff" linux-Devilish.wav linux-Helium.wav >/dev/null; then
    not_ok "Devilish and Helium renders are the same"
  else
    ok "Devilish and Helium renders differ"
  fi
  if "$linux_tool" "${render[@]}" linux-seed.wav --program Devilish --seed $((seed + 1)) \
      --format double </dev/null 2>/dev/null &&
      ! "$wav_diff" linux-Devilish.wav linux-seed.wav >/dev/null; then
    ok "seed $((seed + 1)) gives another render than seed $seed"
  else
    not_ok "seed $((seed + 1)) renders like seed $seed (or failed)"
  fi
fi

[[ $failures -eq 0 ]]
