#!/usr/bin/env bash
# The worst case through `sprinz render` at several block sizes, start-up
# taken out: each size renders a short and a long input as whole processes
# (best of --runs each) and the speed is the extra audio over the extra
# time. Prints the real-time factor per block size and each as a multiple
# of the 512-frame figure, measured in the same run; with --bypass too, the
# bypassed render beside the processed one.
#
#   bench/block_sizes.sh [--sprinz PATH]... [--runs N] [--cpu N] [--blocks "32 64 512"]
#                        [--seconds N]
#
# --seconds sets the long input's length (60 by default); on a noisy machine
# a longer input (300) makes each render's share of the noise smaller.
# Several --sprinz paths are timed in turns (before and after a change):
# each run renders every size with every tool before the next run begins.
set -uo pipefail
export LC_ALL=C
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
tools=() runs=3 cpu="" blocks="32 64 512" short=2 long=60
while [[ $# -gt 0 ]]; do
  case $1 in
    --sprinz) tools+=("$2"); shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    --blocks) blocks=$2; shift 2 ;;
    --seconds) long=$2; shift 2 ;;
    *) echo "usage: $0 [--sprinz PATH]... [--runs N] [--cpu N] [--blocks LIST] [--seconds N]" >&2; exit 2 ;;
  esac
done
[[ ${#tools[@]} -gt 0 ]] || tools=("$root/build/linux/bin/sprinz")
pin=()
[[ -n $cpu ]] && pin=(taskset -c "$cpu")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/peers/make_input.py" "$work/short.wav" --seconds $short || exit 1
python3 "$here/peers/make_input.py" "$work/long.wav" --seconds $long || exit 1

worst=(--program Defaults --set Grains=50 --set Size=60 --set SizeVar=0 --set "Hi Qual=on" --seed 1234
       --format float)
# One render, timed in seconds; fails when the render fails.
time_one() {  # tool input block extra-args...
  local tool=$1 in=$2 block=$3 t0
  shift 3
  t0=$EPOCHREALTIME
  "${pin[@]}" "$tool" render "$in" "$work/out.wav" "${worst[@]}" --block "$block" "$@" >/dev/null 2>&1 || return 1
  echo "$EPOCHREALTIME - $t0" | bc -l
}
# Every tool, size and input once per run, the tools in turns, so that a
# change in the machine's load moves them alike; the best of the runs counts.
declare -A best=()
keep() {  # key seconds
  if [[ -z ${best[$1]:-} ]] || (($(echo "$2 < ${best[$1]}" | bc -l))); then best[$1]=$2; fi
}
for ((r = 0; r < runs; r++)); do
  for ((k = 0; k < ${#tools[@]}; k++)); do
    for block in $blocks bypass; do
      b=$block extra=()
      [[ $block == bypass ]] && b=512 extra=(--bypass)
      for len in short long; do
        t=$(time_one "${tools[$k]}" "$work/$len.wav" "$b" "${extra[@]}") || { echo "render failed"; exit 1; }
        keep "$k:$block:$len" "$t"
      done
    done
  done
done
speed() {  # tool-index block: start-up-free real-time factor
  echo "($long - $short) / (${best[$1:$2:long]} - ${best[$1:$2:short]})" | bc -l
}
for ((k = 0; k < ${#tools[@]}; k++)); do
  echo "== ${tools[$k]}"
  declare -A rt=()
  for block in $blocks; do rt[$block]=$(speed "$k" "$block"); done
  for block in $blocks; do
    printf '  block %5d: %7.1fx real time, %.3f of block 512\n' "$block" "${rt[$block]}" \
      "$(echo "${rt[$block]} / ${rt[512]:-${rt[$block]}}" | bc -l)"
  done
  by=$(speed "$k" bypass)
  printf '  bypass, block 512: %7.1fx real time, %.3f of processing\n' "$by" "$(echo "$by / ${rt[512]:-1}" | bc -l)"
  unset rt
done
