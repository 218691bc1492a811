#!/usr/bin/env bash
# Checks the plug-in in Ardour 7 (Debian's) for each format whose build is
# in dist/linux-x86_64/ (or $SPRINZ_DIST): VST 2.4 (Sprinz.so, always
# expected), LV2 (Sprinz.lv2/) and VST 3 (Sprinz.vst3/); a format not built
# yet prints a "# skip" line, which counts neither way. Per format:
#   scanner  Ardour's scanner (VST 2.4, VST 3) or its LV2_PATH discovery
#            lists Sprinz by ORVA with 2 inputs and 2 outputs
#   session  ardour7-lua makes a session on the dummy backend: one stereo
#            track, a recorded take that is then replaced by a 880 Hz sine
#            made with sox, and Sprinz on the track with its program
#            Devilish loaded; LV2 and VST 3 must then show Devilish's values
#   render   ardour7-export renders the session; the result sits about half
#            an octave below the clip
#   editor   Ardour's GUI opens the session on the X display ($DISPLAY,
#            else an Xvfb of its own) and the plug-in's window from the
#            track's mixer strip; the editor embedded in it must show, pixel
#            for pixel, what `sprinz editor` shows for the same program
#   programs another ardour7-lua run loads Helium, then Devilish: each
#            must show its values (LV2, VST 3: those of the sprinz tool; VST
#            2.4, which shows 0..1: two different sets)
#   state    a second ardour7-lua run loads Helium and sets other values,
#            saves; a third, fresh one loads the session and reads back the
#            same values and program name
# Prints "ok - " / "not ok - " lines (scripts/test.sh counts them); exits
# non-zero when any check failed. Ardour's configuration and plug-in cache
# live in a temporary folder that is removed at the end.
set -uo pipefail
export LC_ALL=C
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
here=$root/tests/hosts/ardour
dist=${SPRINZ_DIST:-$root/dist/linux-x86_64}
# Every Ardour program gets this long; a hung one fails its check.
limit=${ARDOUR_TIMEOUT:-45}
clip_hz=880

work=$(mktemp -d "${TMPDIR:-/tmp}/sprinz-ardour.XXXXXX")
trap 'rm -rf "$work"' EXIT
# A folder per format, as installed, and Ardour shown one format at a time
# with a configuration and plug-in cache of its own, so each check sees the
# format under test alone. Times are kept: Ardour trusts a scanner's cache
# entry only when it is newer than the binary.
plugins=$work/plugins
mkdir -p "$plugins/vst" "$plugins/lv2" "$plugins/vst3" "$plugins/none"
[[ -f $dist/Sprinz.so ]] && cp -p "$dist/Sprinz.so" "$plugins/vst/"
[[ -d $dist/Sprinz.lv2 ]] && cp -pr "$dist/Sprinz.lv2" "$plugins/lv2/"
[[ -d $dist/Sprinz.vst3 ]] && cp -pr "$dist/Sprinz.vst3" "$plugins/vst3/"

# show_format FORMAT: points Ardour's search paths at that format's folder
# alone, with a fresh configuration and plug-in cache.
show_format() {
  export LXVST_PATH=$plugins/none LV2_PATH=$plugins/none VST3_PATH=$plugins/none
  case $1 in
    vst2) LXVST_PATH=$plugins/vst ;;
    lv2) LV2_PATH=$plugins/lv2 ;;
    vst3) VST3_PATH=$plugins/vst3 ;;
  esac
  export HOME=$work/$1-home XDG_CONFIG_HOME=$work/$1-home/config XDG_CACHE_HOME=$work/$1-home/cache \
    XDG_DATA_HOME=$work/$1-home/data
  mkdir -p "$HOME"
}
scanners=/usr/lib/ardour7

failures=0
ok() { echo "ok - ardour $*"; }
not_ok() { echo "not ok - ardour $*"; failures=$((failures + 1)); }

# run LOG COMMAND...: runs an Ardour program with the time limit, output to
# LOG; $status tells how it ended.
status=
run() {
  local log=$1 rc
  shift
  timeout -k 5 "$limit" "$@" >"$log" 2>&1
  rc=$?
  case $rc in
    0) status="exit status 0" ;;
    124 | 137) status="timed out after ${limit}s" ;;
    *) status="exit status $rc" ;;
  esac
  return $rc
}

# tail_of LOG: the end of a log, indented, for a failed check.
tail_of() { tail -n 15 "$1" | sed 's/^/    /'; }

# scanner_check FORMAT SCANNER PATH: the scanner's cache entry names Sprinz,
# ORVA, 2 in, 2 out.
scanner_check() {
  local format=$1 scanner=$2 path=$3 log=$work/$1-scan.log entry
  if ! LD_LIBRARY_PATH=$scanners run "$log" "$scanners/$scanner" -f -v "$path"; then
    not_ok "$format scanner: $scanner failed ($status)"
    tail_of "$log"
    return
  fi
  entry=$(grep -E '<VST[23]Info ' "$log" | head -n 1)
  if grep -q 'name="Sprinz"' <<<"$entry" && grep -qE '(creator|vendor)="ORVA"' <<<"$entry" &&
      grep -q 'n_inputs="2"' <<<"$entry" && grep -q 'n_outputs="2"' <<<"$entry"; then
    ok "$format scanner: $scanner lists Sprinz by ORVA, 2 in / 2 out"
  else
    not_ok "$format scanner: $scanner's entry is not Sprinz by ORVA with 2 in / 2 out: ${entry:-none}"
    tail_of "$log"
  fi
}

# session LOG ARGS...: a session.lua run, its output to LOG and its results
# to LOG.results.
session() {
  local log=$1
  shift
  rm -f "$log.results"
  SPRINZ_RESULTS=$log.results run "$log" ardour7-lua "$here/session.lua" "$@"
}

# result LOG WHAT: the text of the last "result WHAT ..." line of a session.lua run.
result() { grep "^result $2 " "$1.results" 2>/dev/null | tail -n 1 | cut -d' ' -f3-; }

# replace_take SESSION: puts the sine clip in place of every recorded file,
# sample for sample as long, so the take's region plays the clip.
replace_take() {
  local file frames
  for file in "$1"/interchange/*/audiofiles/*.wav; do
    frames=$(soxi -s "$file" 2>/dev/null) || return 1
    sox -n -r 48000 -c 1 -e floating-point -b 32 -t wav "$file.new" synth "${frames}s" sine "$clip_hz" gain -6 &&
      mv "$file.new" "$file" || return 1
  done
  rm -f "$1"/peaks/*
}

# same_values "A=1 B=2" "A=1.0 B=2": the same names with the same numbers.
same_values() {
  python3 -c '
import sys
def parse(text):
    return [(k, float(v)) for k, v in (item.split("=") for item in text.split())]
a, b = parse(sys.argv[1]), parse(sys.argv[2])
sys.exit(0 if len(a) == len(b) and all(x[0] == y[0] and abs(x[1] - y[1]) < 1e-3 for x, y in zip(a, b)) else 1)
' "$1" "$2"
}

# program_values NAME: the program's values in the parameters' own units,
# as the LV2 and VST 3 builds show them to a host (VST 2.4 shows 0..1), from
# the sprinz tool.
program_values() {
  local file=$work/$1.fxp
  "$dist/sprinz" preset save "$file" --program "$1" >/dev/null &&
    "$dist/sprinz" preset show "$file" |
    sed -nE 's/^parameter [0-9]+ name "([^"]*)" display "([^"]*)".*/\1=\2/p' |
    sed -E 's/ /_/g; s/=Off$/=0/; s/=On$/=1/' | xargs
}

# editor_check FORMAT SESSION: the plug-in's editor inside Ardour's
# plug-in window against the sprinz tool's picture of the same program.
editor_check() {
  local format=$1 dir=$2 shot=$work/$1-editor.png answer
  if [[ ! -s $reference ]]; then
    not_ok "$format editor: no picture of the editor from the sprinz tool"
    return
  fi
  # Driving Ardour's GUI by pointer and keys depends on its timing: where
  # it did not get as far as the plug-in's picture, one more try. A picture
  # that differs fails at once.
  local attempt first=
  for attempt in 1 2; do
    answer=$(bash "$here/editor.sh" "$dir" sprinz "$reference" "$shot" "$limit" 2>/dev/null | tail -n 1)
    [[ -n $answer ]] || answer="Ardour's GUI did not get that far"
    [[ $answer == same* || $answer == *"pixels differ"* ]] && break
    [[ $attempt == 1 ]] && first=$answer
  done
  if [[ $answer == same* ]]; then
    ok "$format editor: embedded in Ardour's plug-in window, the same pixels as sprinz editor shows (${answer#same in a })${first:+; on a second try, the first: $first}"
  else
    not_ok "$format editor: $answer${first:+ (the first try: $first)}"
    tail_of "$shot.log"
    # The pictures for a look by hand: the editor's, and the screen as it
    # was when the step failed.
    if [[ -d $root/build/logs ]]; then
      cp "$shot" "$root/build/logs/ardour-$format-editor.png" 2>/dev/null
      cp "$shot.screen.png" "$root/build/logs/ardour-$format-screen.png" 2>/dev/null
    fi
  fi
}

# programs_check FORMAT SESSION: Helium, then Devilish, in a loaded session.
programs_check() {
  local format=$1 dir=$2 log=$work/$1-programs.log first second
  if ! session "$log" programs "$dir" sprinz; then
    not_ok "$format programs: ardour7-lua could not load Helium, then Devilish ($status)"
    tail_of "$log"
    return
  fi
  first=$(grep "^result values " "$log.results" | sed -n 1p | cut -d' ' -f3-)
  second=$(grep "^result values " "$log.results" | sed -n 2p | cut -d' ' -f3-)
  if [[ $(grep "^result program " "$log.results" | cut -d' ' -f3- | xargs) != "Helium Devilish" ]]; then
    not_ok "$format programs: Ardour names them $(grep "^result program " "$log.results" | cut -d' ' -f3- | xargs)"
  elif [[ $format == vst2 ]]; then
    if [[ -n $first && $first != "$second" ]]; then
      ok "$format programs: Helium, then Devilish, each with values of its own"
    else
      not_ok "$format programs: Helium shows ${first:-nothing}, Devilish ${second:-nothing}"
    fi
  elif same_values "$first" "$helium" && same_values "$second" "$devilish"; then
    ok "$format programs: Helium, then Devilish, each with its values"
  else
    not_ok "$format programs: Helium shows ${first:-nothing} (not $helium), or Devilish ${second:-nothing} (not $devilish)"
  fi
}

# format_checks FORMAT TYPE NAME: the session, render and state checks.
format_checks() {
  local format=$1 type=$2 name=$3 dir=$work/$1-session log=$work/$1 listed program hz values before after
  # Up to three takes, should Ardour drop one (session.lua).
  if ! limit=120 session "$log-create.log" create "$dir" sprinz "$type" "$name" 2; then
    not_ok "$format session: ardour7-lua could not make the session ($status)"
    tail_of "$log-create.log"
    return
  fi
  if [[ $format == lv2 ]]; then
    listed=$(result "$log-create.log" listed)
    if [[ $listed == "name=Sprinz creator=ORVA inputs=2 outputs=2" ]]; then
      ok "$format scanner: Ardour finds Sprinz by ORVA, 2 in / 2 out, through LV2_PATH"
    else
      not_ok "$format scanner: Ardour's list holds ${listed:-nothing} for $name"
    fi
  fi
  program=$(result "$log-create.log" program)
  values=$(result "$log-create.log" values)
  if [[ $(result "$log-create.log" plugin) == "name=Sprinz creator=ORVA inputs=2 outputs=2" && $program == Devilish ]] &&
      { [[ $format == vst2 ]] || same_values "$values" "$devilish"; }; then
    ok "$format session: a stereo track with Sprinz on it, program Devilish"
  elif [[ -n $program ]]; then
    not_ok "$format session: program $program shows $values; Devilish is $devilish"
  else
    not_ok "$format session: plug-in $(result "$log-create.log" plugin), program ${program:-none}"
    tail_of "$log-create.log"
    return
  fi

  if ! replace_take "$dir"; then
    not_ok "$format render: cannot put the clip in place of the take"
  elif ! run "$log-export.log" ardour7-export -o "$work/$format-render.wav" "$dir" sprinz; then
    not_ok "$format render: ardour7-export failed ($status)"
    tail_of "$log-export.log"
  else
    hz=$(python3 "$here/frequency.py" "$work/$format-render.wav")
    # Half an octave down is 0.707 of the clip's frequency; the grains'
    # random pitch spread moves the estimate by a few per cent.
    if awk -v hz="$hz" -v clip="$clip_hz" 'BEGIN { r = hz / clip; exit !(r > 0.66 && r < 0.76) }'; then
      ok "$format render: $clip_hz Hz in, $hz Hz out (ratio $(awk -v hz="$hz" -v c="$clip_hz" 'BEGIN { printf "%.3f", hz / c }')), about half an octave down"
    else
      not_ok "$format render: $clip_hz Hz in, $hz Hz out; expected about $((clip_hz * 707 / 1000)) Hz"
    fi
  fi

  editor_check "$format" "$dir"
  programs_check "$format" "$dir"

  if ! session "$log-modify.log" modify "$dir" sprinz; then
    not_ok "$format state: ardour7-lua could not change and save the session ($status)"
    tail_of "$log-modify.log"
    return
  fi
  if ! session "$log-dump.log" dump "$dir" sprinz; then
    not_ok "$format state: ardour7-lua could not load the saved session ($status)"
    tail_of "$log-dump.log"
    return
  fi
  before=$(result "$log-modify.log" values)
  after=$(result "$log-dump.log" values)
  program=$(result "$log-dump.log" program)
  if [[ -n $before && $before == "$after" && $program == Helium ]]; then
    ok "$format state: values and program Helium back after reload ($after)"
  else
    not_ok "$format state: saved ${before:-nothing} with Helium, reloaded ${after:-nothing} with ${program:-none}"
  fi
}

for tool in ardour7-lua ardour7-export ardour sox soxi python3 Xvfb xdotool xwininfo import compare identify; do
  command -v "$tool" >/dev/null || { not_ok "set-up: $tool is not installed"; exit 1; }
done

# The editor check needs an X display: the one given, else one of our own.
xvfb_pid=
if [[ -z ${DISPLAY:-} ]]; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
  done
  export DISPLAY=:$(head -n 1 "$work/display")
fi
trap '[[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
# What the editor shows for Devilish (program 0, where it starts).
reference=$work/editor-reference.png
timeout -k 5 30 "$dist/sprinz" editor --plugin "$dist/Sprinz.so" --shot "$reference" >"$work/reference.log" 2>&1

devilish=$(program_values Devilish)
helium=$(program_values Helium)
[[ -n $devilish && -n $helium ]] || not_ok "set-up: cannot read the programs' values with $dist/sprinz"

# VST 2.4: the build that always exists.
if [[ -f $dist/Sprinz.so ]]; then
  show_format vst2
  scanner_check vst2 ardour-vst-scanner "$plugins/vst/Sprinz.so"
  format_checks vst2 LXVST Sprinz
else
  not_ok "vst2: no $dist/Sprinz.so (run scripts/build.sh)"
fi

if [[ -d $dist/Sprinz.lv2 ]]; then
  show_format lv2
  format_checks lv2 LV2 urn:orva:sprinz
else
  echo "# skip ardour lv2: no Sprinz.lv2 in dist/linux-x86_64"
fi

if [[ -f $dist/Sprinz.vst3/Contents/x86_64-linux/Sprinz.so ]]; then
  show_format vst3
  scanner_check vst3 ardour-vst3-scanner "$plugins/vst3/Sprinz.vst3"
  format_checks vst3 VST3 Sprinz
else
  echo "# skip ardour vst3: no Sprinz.vst3 in dist/linux-x86_64"
fi

[[ $failures -eq 0 ]]
