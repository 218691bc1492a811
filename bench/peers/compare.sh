#!/usr/bin/env bash
# Side by side: `sprinz render` (worst case, Helium, Devilish) against
# Csound's granule and pyo's Granulator on the same generated 20 s stereo
# 44.1 kHz input. Each system runs as a whole process, in turns, best of
# --runs; every output is checked to be real sound of the right length
# before its time counts. Prints seconds, real-time factors, each Sprinz
# setting's speed as a multiple of the fastest peer's, and how many grains
# the peers and the worst case sound at once, counted on a constant input.
# Then the same with start-up taken out: each system renders a 2 s and a
# 60 s input (best of --runs each), and its rate is the 58 s between them
# over the difference of the two times.
#
#   bench/peers/compare.sh [--runs N] [--sprinz PATH] [--cpu N] [--keep DIR] [--jobs N]
#
# Exits 0 whatever the figures; 1 when a system failed to run or its output
# failed the check; 2 on a usage error. Installs csound and python3-pyo with
# apt-get when they are missing.
set -uo pipefail
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)

runs=3
sprinz=""
cpu=""
keep=""
jobs=$(nproc 2>/dev/null || echo 2)
frames=882000  # 20 s at 44.1 kHz
seed=1234
short_seconds=2   # the two lengths of the start-up-free figure
long_seconds=60

usage() {
  cat <<'EOF'
usage: bench/peers/compare.sh [--runs N] [--sprinz PATH] [--cpu N] [--keep DIR] [--jobs N]

  --runs N       runs of each system, best one counts (default 3)
  --sprinz PATH  the sprinz host to time (default dist/linux-x86_64/sprinz
                 when scripts/build.sh made it, else build/linux/bin/sprinz,
                 built with the linux preset)
  --cpu N        pin every process to CPU N (taskset)
  --keep DIR     work in DIR and keep the input, outputs and logs there
                 (default: a temporary folder, removed at the end)
  --jobs N       parallel jobs when sprinz has to be built (default nproc)
EOF
}

die() { echo "compare.sh: $*" >&2; exit 2; }
is_count() { [[ $1 =~ ^[0-9]+$ && $1 -ge 1 ]]; }

while [[ $# -gt 0 ]]; do
  case $1 in
    --runs) [[ $# -ge 2 ]] && is_count "$2" || die "--runs needs a count of at least 1"; runs=$2; shift 2 ;;
    --sprinz) [[ $# -ge 2 && -n $2 ]] || die "--sprinz needs a path"; sprinz=$2; shift 2 ;;
    --cpu) [[ $# -ge 2 && $2 =~ ^[0-9]+$ ]] || die "--cpu needs a CPU number"; cpu=$2; shift 2 ;;
    --keep) [[ $# -ge 2 && -n $2 ]] || die "--keep needs a folder"; keep=$2; shift 2 ;;
    --jobs) [[ $# -ge 2 ]] && is_count "$2" || die "--jobs needs a count of at least 1"; jobs=$2; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done

[[ -n ${EPOCHREALTIME:-} ]] || die "needs bash 5 or later (EPOCHREALTIME)"
command -v python3 >/dev/null || die "needs python3"
if [[ -n $cpu ]]; then
  command -v taskset >/dev/null || die "--cpu needs taskset (util-linux)"
fi

# Debian's python3-pyo belongs to Debian's own Python, which may not be the
# first python3 on the PATH.
pyo_python=${PYO_PYTHON:-}
if [[ -z $pyo_python ]]; then
  pyo_python=python3
  [[ -x /usr/bin/python3 ]] && pyo_python=/usr/bin/python3
fi
have_pyo() { "$pyo_python" -c 'import pyo' >/dev/null 2>&1; }

# --- peers: install what is missing -----------------------------------------
missing=()
command -v csound >/dev/null || missing+=(csound)
have_pyo || missing+=(python3-pyo)
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "compare.sh: missing ${missing[*]}; run as root or install them" >&2; exit 1; }
    sudo=(sudo)
  fi
  # Waits for the dpkg lock instead of failing when another install runs.
  apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  "${apt[@]}" update -qq &&
    "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" ||
    { echo "compare.sh: could not install ${missing[*]}" >&2; exit 1; }
  command -v csound >/dev/null || { echo "compare.sh: csound is still missing" >&2; exit 1; }
  have_pyo || { echo "compare.sh: $pyo_python cannot import pyo" >&2; exit 1; }
fi

# --- sprinz: given, from dist/, or built --------------------------------------
if [[ -z $sprinz ]]; then
  if [[ -x $root/dist/linux-x86_64/sprinz ]]; then
    sprinz=$root/dist/linux-x86_64/sprinz
  else
    echo "Building sprinz (linux preset)"
    (cd "$root" && cmake --preset linux >/dev/null && cmake --build --preset linux -j "$jobs" --target sprinz) ||
      { echo "compare.sh: building sprinz failed (scripts/deps.sh build installs the tools)" >&2; exit 1; }
    sprinz=$root/build/linux/bin/sprinz
  fi
fi
[[ -x $sprinz ]] || die "$sprinz is not an executable"
sprinz=$(cd "$(dirname "$sprinz")" && pwd)/$(basename "$sprinz")

# --- work folder and input ----------------------------------------------------
if [[ -n $keep ]]; then
  mkdir -p "$keep" || die "cannot make $keep"
  work=$(cd "$keep" && pwd)
else
  work=$(mktemp -d) || die "cannot make a temporary folder"
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/constant" || exit 1
mkdir -p "$work/short" "$work/long" || exit 1
python3 "$here/make_input.py" "$work/input.wav" &&
  python3 "$here/make_input.py" "$work/constant/input.wav" --constant 0.5 &&
  python3 "$here/make_input.py" "$work/short/input.wav" --seconds "$short_seconds" &&
  python3 "$here/make_input.py" "$work/long/input.wav" --seconds "$long_seconds" ||
  { echo "compare.sh: making the input failed" >&2; exit 1; }
for folder in "$work" "$work/constant" "$work/short" "$work/long"; do
  cp "$here/granule.csd" "$folder/granule.csd" || exit 1
done

# --- the systems --------------------------------------------------------------
# name|system|setting
systems=(
  "csound|Csound granule|2 x 24 voices, 60 ms"
  "pyo|pyo Granulator|2 x 21 grains, 60 ms, Hann"
  "worst|Sprinz|worst: Grains 50, Size 60, SizeVar 0, Hi Qual"
  "helium|Sprinz|Helium"
  "devilish|Sprinz|Devilish"
)

pin=()
[[ -n $cpu ]] && pin=(taskset -c "$cpu")

# The smallest power of two of at least N: Csound's table for N frames.
power_of_two() {
  local n=1
  while [[ $n -lt $1 ]]; do n=$((n * 2)); done
  echo "$n"
}

run_system() {  # name folder [seconds]: one whole-process run of folder/input.wav into folder/out-NAME.wav
  local in=$2/input.wav out=$2/out-$1.wav seconds=${3:-20}
  case $1 in
    csound)
      local table
      table=$(power_of_two $((seconds * 44100)))
      (cd "$2" && exec "${pin[@]}" csound -d -m0 -W -f --omacro:SECONDS="$seconds" --omacro:TABLE="$table" \
         --smacro:SECONDS="$seconds" -o "$out" granule.csd) ;;
    pyo) "${pin[@]}" "$pyo_python" "$here/granulator.py" "$in" "$out" "$seconds" ;;
    worst) "${pin[@]}" "$sprinz" render "$in" "$out" --program Defaults \
             --set Grains=50 --set Size=60 --set SizeVar=0 --set "Hi Qual=on" --seed "$seed" --format float ;;
    helium) "${pin[@]}" "$sprinz" render "$in" "$out" --program Helium --seed "$seed" --format float ;;
    devilish) "${pin[@]}" "$sprinz" render "$in" "$out" --program Devilish --seed "$seed" --format float ;;
  esac
}

echo "sprinz: $sprinz"
echo "csound: $(csound --version 2>&1 | grep -m1 -o 'Csound version [^ ]*')"
echo "pyo:    $("$pyo_python" -c 'import pyo; print(pyo.PYO_VERSION)' 2>/dev/null | tail -n 1)"
echo "load:   $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null)${cpu:+, pinned to CPU $cpu}"
echo "runs:   $runs of each, in turns"

declare -A best failed
status=0

# timed KEY NAME FOLDER SECONDS: one run of NAME, its time kept in best[KEY]
# when it is the fastest yet; a failure goes into failed[NAME].
timed() {
  local key=$1 name=$2 folder=$3 seconds=$4 start end rc took last
  start=$EPOCHREALTIME
  run_system "$name" "$folder" "$seconds" >"$folder/$name.log" 2>&1
  rc=$?
  end=$EPOCHREALTIME
  if [[ $rc -ne 0 ]]; then
    last=$(tail -n 1 "$folder/$name.log" | cut -c1-120)
    failed[$name]="exit status $rc${last:+: $last}"
    return
  fi
  took=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')
  if [[ -z ${best[$key]:-} ]] || awk -v t="$took" -v b="${best[$key]}" 'BEGIN { exit !(t < b) }'; then
    best[$key]=$took
  fi
}

for ((run = 1; run <= runs; run++)); do
  for entry in "${systems[@]}"; do
    name=${entry%%|*}
    [[ -n ${failed[$name]:-} ]] && continue
    timed "$name" "$name" "$work" 20
  done
done

# Start-up taken out: the two lengths in turns, each system's best of each.
for ((run = 1; run <= runs; run++)); do
  for entry in "${systems[@]}"; do
    name=${entry%%|*}
    [[ -n ${failed[$name]:-} ]] && continue
    timed "short-$name" "$name" "$work/short" "$short_seconds"
    [[ -n ${failed[$name]:-} ]] && continue
    timed "long-$name" "$name" "$work/long" "$long_seconds"
  done
done

# A peer that rendered silence or the wrong length would post a bogus time.
for entry in "${systems[@]}"; do
  name=${entry%%|*}
  [[ -n ${failed[$name]:-} ]] && continue
  if ! why=$(python3 "$here/wavcheck.py" "$work/out-$name.wav" --frames "$frames" \
                --not-copy-of "$work/input.wav" 2>&1); then
    failed[$name]="output check: ${why#"$work/"}"
  elif ! why=$(python3 "$here/wavcheck.py" "$work/long/out-$name.wav" --frames $((long_seconds * 44100)) \
                --not-copy-of "$work/long/input.wav" 2>&1); then
    failed[$name]="output check, $long_seconds s: ${why#"$work/"}"
  fi
done

# How many grains each sounds at once, from one more render of a constant
# input: the mean of the output counts them. The factors are each setting's
# grain gain and dry/wet shares (granule.csd, granulator.py, Defaults' Mix 50).
declare -A density
density_args=(
  "csound|--gain 1/21"
  "pyo|--gain 1/21"
  "worst|--dry 1/2 --wet 1/2"
)
for pair in "${density_args[@]}"; do
  IFS='|' read -r name factors <<<"$pair"
  [[ -n ${failed[$name]:-} ]] && continue
  # shellcheck disable=SC2086  # the factors are words
  if run_system "$name" "$work/constant" >"$work/constant/$name.log" 2>&1 &&
     counts=$(python3 "$here/density.py" "$work/constant/out-$name.wav" --level 1/2 $factors 2>&1); then
    density[$name]=${counts// //}
  else
    density[$name]="?"
  fi
done

fastest=""
for name in csound pyo; do
  [[ -n ${failed[$name]:-} ]] && continue
  if [[ -z $fastest ]] || awk -v t="${best[$name]}" -v b="${best[$fastest]}" 'BEGIN { exit !(t < b) }'; then
    fastest=$name
  fi
done

echo
printf '%-16s %-46s %7s %10s %14s %10s\n' system setting "best s" "x realtime" "x fastest peer" "grains/ch"
for entry in "${systems[@]}"; do
  IFS='|' read -r name system setting <<<"$entry"
  if [[ -n ${failed[$name]:-} ]]; then
    printf '%-16s %-46s FAILED: %s\n' "$system" "$setting" "${failed[$name]}"
    status=1
    continue
  fi
  t=${best[$name]}
  rtf=$(awk -v t="$t" -v n="$frames" 'BEGIN { printf "%.1f", n / 44100 / t }')
  ratio=""
  if [[ $system == Sprinz && -n $fastest ]]; then
    ratio=$(awk -v t="$t" -v p="${best[$fastest]}" 'BEGIN { printf "%.2f", p / t }')
  fi
  printf '%-16s %-46s %7.3f %10s %14s %10s\n' "$system" "$setting" "$t" "$rtf" "$ratio" "${density[$name]:-}"
done

echo
echo "grains/ch: grains sounding at once in the left/right channel, counted on a"
echo "  constant input; the peers are set up to match the worst case's"
if [[ -n $fastest ]]; then
  printf 'fastest peer: %s (%.3f s)\n' "$fastest" "${best[$fastest]}"
  for pair in "worst|worst case" "helium|Helium"; do
    IFS='|' read -r name label <<<"$pair"
    if [[ -n ${failed[$name]:-} ]]; then
      echo "bar: $label >= 3x the fastest peer: not measured"
      continue
    fi
    awk -v t="${best[$name]}" -v p="${best[$fastest]}" -v l="$label" 'BEGIN {
      r = p / t
      printf "bar: %s >= 3x the fastest peer: %.2fx, %s\n", l, r, (r >= 3 ? "met" : "not met")
    }'
  done
else
  echo "no peer produced a valid render; no ratios"
fi
# Start-up taken out: seconds of audio per second between the two lengths.
span=$((long_seconds - short_seconds))
declare -A steady
for entry in "${systems[@]}"; do
  name=${entry%%|*}
  [[ -n ${failed[$name]:-} || -z ${best[long-$name]:-} || -z ${best[short-$name]:-} ]] && continue
  steady[$name]=$(awk -v l="${best[long-$name]}" -v s="${best[short-$name]}" -v d="$span" \
    'BEGIN { if (l > s) printf "%.3f", d / (l - s); else print "" }')
done
steady_fastest=""
for name in csound pyo; do
  [[ -z ${steady[$name]:-} ]] && continue
  if [[ -z $steady_fastest ]] || awk -v r="${steady[$name]}" -v b="${steady[$steady_fastest]}" 'BEGIN { exit !(r > b) }'; then
    steady_fastest=$name
  fi
done

echo
echo "start-up taken out: best of $runs at ${short_seconds} s and ${long_seconds} s; rate = ${span} s / (t${long_seconds} - t${short_seconds})"
printf '%-16s %-46s %7s %7s %10s %14s\n' system setting "t${short_seconds} s" "t${long_seconds} s" "x realtime" "x fastest peer"
for entry in "${systems[@]}"; do
  IFS='|' read -r name system setting <<<"$entry"
  if [[ -z ${steady[$name]:-} ]]; then
    printf '%-16s %-46s %s\n' "$system" "$setting" "${failed[$name]:+FAILED: ${failed[$name]}}${failed[$name]:-not measured}"
    continue
  fi
  ratio=""
  if [[ $system == Sprinz && -n $steady_fastest ]]; then
    ratio=$(awk -v r="${steady[$name]}" -v p="${steady[$steady_fastest]}" 'BEGIN { printf "%.2f", r / p }')
  fi
  printf '%-16s %-46s %7.3f %7.3f %10.1f %14s\n' "$system" "$setting" "${best[short-$name]}" "${best[long-$name]}" \
    "${steady[$name]}" "$ratio"
done
if [[ -n $steady_fastest ]]; then
  printf 'fastest peer, start-up taken out: %s (%.1f x real time)\n' "$steady_fastest" "${steady[$steady_fastest]}"
  for triple in "worst|worst case|3" "helium|Helium|3.5"; do
    IFS='|' read -r name label bar <<<"$triple"
    if [[ -z ${steady[$name]:-} ]]; then
      echo "bar: $label >= ${bar}x the fastest peer, start-up taken out: not measured"
      continue
    fi
    awk -v r="${steady[$name]}" -v p="${steady[$steady_fastest]}" -v l="$label" -v b="$bar" 'BEGIN {
      x = r / p
      printf "bar: %s >= %sx the fastest peer, start-up taken out: %.2fx, %s\n", l, b, x, (x >= b ? "met" : "not met")
    }'
  done
else
  echo "no peer gave a start-up-free figure; no ratios"
fi
[[ -n $keep ]] && echo "files: $work"
exit $status
