#!/usr/bin/env bash
# check_render.sh X86_SPRINZ ARM64_SPRINZ CLIP WORKDIR
#
# Renders CLIP through two factory programs with a fixed seed in double
# precision, once with the x86-64 host and once with the ARM64 host under
# qemu-aarch64, and requires the files to be identical byte for byte. Prints
# one "ok -" or "not ok -" line per check; exits 1 if any check failed.
set -uo pipefail
export LC_ALL=C
[[ $# -eq 4 ]] || { echo "usage: $0 X86_SPRINZ ARM64_SPRINZ CLIP WORKDIR" >&2; exit 2; }
x86=$1 arm=$2 clip=$3 work=$4
# qemu-user 7.2 on newer host kernels hangs as the guest starts a thread,
# and sprinz renders with a file thread beside the effect when it has a
# second processor; on one processor it does the same work inline, so the
# ARM64 host runs on the first processor this script may use. The bits do
# not depend on it.
cpu=$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')
qemu=(timeout 900 taskset -c "$cpu" qemu-aarch64 -L /usr/aarch64-linux-gnu)
mkdir -p "$work"
failures=0
for program in Devilish Helium; do
  a=$work/x86_64-$program.wav b=$work/aarch64-$program.wav
  rm -f "$a" "$b"
  args=(render "$clip" --program "$program" --seed 1234 --format double)
  if ! "$x86" "${args[@]:0:2}" "$a" "${args[@]:2}" </dev/null 2>"$a.err"; then
    echo "not ok - aarch64 render $program: x86-64 render failed: $(head -1 "$a.err")"
    failures=$((failures + 1))
  elif ! "${qemu[@]}" "$arm" "${args[@]:0:2}" "$b" "${args[@]:2}" </dev/null 2>"$b.err"; then
    echo "not ok - aarch64 render $program: ARM64 render failed: $(head -1 "$b.err")"
    failures=$((failures + 1))
  elif cmp -s "$a" "$b" && [[ -s $a ]]; then
    echo "ok - aarch64 render $program, seed 1234: the same bits as x86-64 ($(stat -c %s "$a") bytes)"
  else
    echo "not ok - aarch64 render $program, seed 1234: differs from x86-64"
    failures=$((failures + 1))
  fi
done
[[ $failures -eq 0 ]]
