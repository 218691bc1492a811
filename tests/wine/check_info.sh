#!/usr/bin/env bash
# check_info.sh LINUX_SPRINZ LINUX_PLUGIN WIN_SPRINZ WIN_PLUGIN WORKDIR
#
# Runs `sprinz.exe info --plugin Sprinz.dll` under Wine and checks the
# effect record it shows; then compares the whole report, plug-in path aside,
# with the Linux build's report on Sprinz.so. Prints one "ok -" or
# "not ok -" line per check; exits 1 if any check failed.
set -uo pipefail
export LC_ALL=C
[[ $# -eq 5 ]] || { echo "usage: $0 LINUX_SPRINZ LINUX_PLUGIN WIN_SPRINZ WIN_PLUGIN WORKDIR" >&2; exit 2; }
linux_tool=$(realpath "$1") linux_plugin=$(realpath "$2")
win_tool=$(realpath "$3") win_plugin=$(realpath "$4") work=$5
name=$(basename "$(dirname "$win_tool")")
mkdir -p "$work"
failures=0

ok() { echo "ok - $name info: $1"; }
not_ok() { echo "not ok - $name info: $1"; failures=$((failures + 1)); }

# The Windows host is given a Windows path, as a Windows host would be.
win_plugin_path=$(winepath -w "$win_plugin" 2>/dev/null) || win_plugin_path=$win_plugin

"$linux_tool" info --plugin "$linux_plugin" >"$work/linux.txt" 2>"$work/linux.err" </dev/null
linux_rc=$?
wine "$win_tool" info --plugin "$win_plugin_path" 2>"$work/win.err" </dev/null | tr -d '\r' >"$work/win.txt"
win_rc=${PIPESTATUS[0]}

if [[ $win_rc -ne 0 || ! -s "$work/win.txt" ]]; then
  not_ok "sprinz.exe info exited $win_rc"
  sed 's/^/    /' "$work/win.err" | head -20
  exit 1
fi

# The record's lines, as the host prints them.
expect() {  # description line-regex
  if grep -qE "$2" "$work/win.txt"; then
    ok "$1"
  else
    not_ok "$1 (no line matching /$2/)"
  fi
}
expect "magic VstP" '^magic "VstP"'
expect "unique ID kzUm" '^uniqueID "kzUm"'
expect "2 inputs" '^inputs 2$'
expect "2 outputs" '^outputs 2$'
expect "10 programs" '^programs 10$'
expect "9 parameters" '^parameters 9$'
for flag in effFlagsCanReplacing effFlagsCanDoubleReplacing; do
  if grep -E '^flags ' "$work/win.txt" | grep -qw "$flag"; then ok "flag $flag"; else not_ok "flag $flag missing"; fi
done
# Both libraries bring their editor (the Linux one shows it on X11).
for system in win linux; do
  if grep -E '^flags ' "$work/$system.txt" | grep -qw effFlagsHasEditor; then
    ok "effFlagsHasEditor ($system)"
  else
    not_ok "effFlagsHasEditor missing ($system)"
  fi
done

# Same report on both systems once the plug-in paths are taken out.
normalise() {  # file path...
  local file=$1 p
  shift
  cp "$file" "$file.norm"
  for p in "$@"; do
    P="$p" perl -pi -e 's/\Q$ENV{P}\E/<plugin>/g' "$file.norm"
  done
}
if [[ $linux_rc -ne 0 ]]; then
  not_ok "Linux sprinz info exited $linux_rc"
else
  normalise "$work/linux.txt" "$linux_plugin"
  normalise "$work/win.txt" "$win_plugin_path" "$win_plugin"
  if diff -u "$work/linux.txt.norm" "$work/win.txt.norm" >"$work/info.diff"; then
    ok "report identical to the Linux build's"
  else
    not_ok "report differs from the Linux build's"
    sed 's/^/    /' "$work/info.diff" | head -40
  fi
fi

[[ $failures -eq 0 ]]
