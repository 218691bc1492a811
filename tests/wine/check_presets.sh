#!/usr/bin/env bash
# check_presets.sh PRESETS_DIR WORKDIR WIN_SPRINZ...
#
# The factory preset files that the Linux sprinz wrote into PRESETS_DIR
# (Devilish.fxp, Helium.fxp, Defaults.fxp, Sprinz.fxb) against each Windows
# host under Wine, with its built-in Sprinz and with the Sprinz.dll beside
# it: saving the same programs must give the same bytes, and each file must
# load and show the factory names. Prints one "ok -" or "not ok -" line per
# check; exits 1 if any check failed.
set -uo pipefail
export LC_ALL=C
[[ $# -ge 3 ]] || { echo "usage: $0 PRESETS_DIR WORKDIR WIN_SPRINZ..." >&2; exit 2; }
presets=$(realpath "$1") work=$2
shift 2
mkdir -p "$work"
cd "$work" || exit 2
failures=0

ok() { echo "ok - presets: $1"; }
not_ok() { echo "not ok - presets: $1"; failures=$((failures + 1)); }

for file in Devilish.fxp Helium.fxp Defaults.fxp Sprinz.fxb; do
  [[ -s "$presets/$file" ]] || not_ok "$presets/$file missing"
done

for tool in "$@"; do
  tool=$(realpath "$tool")
  name=$(basename "$(dirname "$tool")")
  plugin=$(dirname "$tool")/Sprinz.dll
  plugin_path=$(winepath -w "$plugin" 2>/dev/null) || plugin_path=$plugin
  for source in built-in dll; do
    extra=()
    [[ $source == dll ]] && extra=(--plugin "$plugin_path")
    for program in Devilish Helium Defaults; do
      out="$name-$source-$program.fxp"
      rm -f "$out"
      if ! wine "$tool" preset save "$out" --program "$program" "${extra[@]}" </dev/null >/dev/null 2>"$out.err"; then
        not_ok "$name ($source) cannot save $program: $(head -n 1 "$out.err")"
      elif cmp -s "$out" "$presets/$program.fxp"; then
        ok "$name ($source) saves $program.fxp as the Linux build does"
      else
        not_ok "$name ($source) saves $program.fxp differently from the Linux build"
      fi
    done
    out="$name-$source-Sprinz.fxb"
    rm -f "$out"
    wine "$tool" preset save "$out" --program 0 "${extra[@]}" </dev/null >/dev/null 2>"$out.err"
    if cmp -s "$out" "$presets/Sprinz.fxb"; then
      ok "$name ($source) saves Sprinz.fxb as the Linux build does"
    else
      not_ok "$name ($source) saves Sprinz.fxb differently from the Linux build"
    fi
    cp "$presets/Sprinz.fxb" bank.fxb
    shown=$(wine "$tool" preset show bank.fxb "${extra[@]}" </dev/null 2>/dev/null | tr -d '\r')
    if grep -qx 'program 0 "Devilish"' <<<"$shown" && grep -qx 'program 1 "Helium"' <<<"$shown" &&
       grep -qx 'program 9 "Defaults"' <<<"$shown"; then
      ok "$name ($source) shows the Linux build's bank"
    else
      not_ok "$name ($source) does not show the Linux build's bank"
    fi
  done
done

[[ $failures -eq 0 ]]
