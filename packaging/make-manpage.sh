#!/usr/bin/env bash
# Writes the manual page sprinz.1 from the tool's own help texts, so the page
# says what the program it ships with says:
#   packaging/make-manpage.sh SPRINZ VERSION DATE OUT
# SPRINZ is a sprinz binary that runs here, DATE the page's date (YYYY-MM-DD).
set -euo pipefail
export LC_ALL=C
sprinz=$1 version=$2 date=$3 out=$4

# Help text as roff: literal lines (no fill), backslashes and leading
# control characters escaped.
literal() {
  echo '.nf'
  sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"
  echo '.fi'
}

help=$("$sprinz" help)
# The command names, from the "Commands:" list of the overview.
commands=$(awk '/^Commands:/ {t=1; next} t && NF==0 {t=0} t && /^  [a-z]/ {print $1}' <<<"$help" |
  grep -vx help)
[[ -n $commands ]] || { echo "make-manpage.sh: no commands in '$sprinz help'" >&2; exit 1; }

{
  echo ".TH SPRINZ 1 \"$date\" \"sprinz $version\" \"User Commands\""
  echo '.SH NAME'
  echo 'sprinz \- command-line host for the Sprinz granular effect and VST 2.4 plug-ins'
  echo '.SH SYNOPSIS'
  for c in $commands; do
    echo '.B sprinz'
    echo "$c"
    echo '.RI [ options ]'
    echo '.br'
  done
  echo '.B sprinz'
  echo '.BR \-\-help " | " \-\-version'
  echo '.SH DESCRIPTION'
  # The overview without its usage lines.
  awk 'NR > 2' <<<"$help" | sed '/^Run .sprinz COMMAND --help/,$d' | literal
  echo '.SH COMMANDS'
  for c in $commands; do
    echo ".SS $c"
    "$sprinz" "$c" --help | literal
  done
  echo '.SH EXIT STATUS'
  sed -n '/^Exit status:/,$p' <<<"$help" | literal
  echo '.SH FILES'
  echo '.TP'
  echo '.I /usr/share/sprinz/presets/'
  echo 'the factory programs as .fxp files and the factory bank as Sprinz.fxb'
  echo '.TP'
  echo '.IR /usr/lib/vst/Sprinz.so ", " /usr/lib/lv2/Sprinz.lv2/ ", " /usr/lib/clap/Sprinz.clap ", " /usr/lib/vst3/Sprinz.vst3/'
  echo 'the plug-in for hosts, in the formats the package holds'
} >"$out"
