#!/usr/bin/env bash
# Qtractor, a real CLAP host, loads Sprinz.clap on an audio track from a
# session and shows its editor, on a virtual display and JACK's dummy
# driver. One "ok - " or "not ok - " line per step:
#   scripts/qtractor-clap.sh CLAP_FILE X_INPUT WORK_DIR
# X_INPUT is the clap_x_input helper of the Linux build. Uses $DISPLAY when
# it is set, else starts an Xvfb of its own. Without an ALSA sequencer (as
# in containers) Qtractor's engine cannot start and says so in a dialog;
# the dialog is dismissed and the session still loads, its plug-ins made.
set -uo pipefail
export LC_ALL=C
clap=$(realpath "${1:?usage: qtractor-clap.sh CLAP_FILE X_INPUT WORK_DIR}")
input=$(realpath "${2:?}")
work=${3:?}
rm -rf "$work"
mkdir -p "$work/home/.config/rncbc.org" "$work/session"
work=$(realpath "$work")

pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  sleep 0.5
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
}
trap cleanup EXIT

if [[ -z ${DISPLAY:-} ]]; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
  export DISPLAY=:$(head -n 1 "$work/display")
fi
export JACK_DEFAULT_SERVER=sprinz-clap-$$
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 44100 -p 256 >"$work/jackd.log" 2>&1 &
pids+=($!)
sleep 2

# Qtractor's settings: the folder it scans, no editor-type question.
cat >"$work/home/.config/rncbc.org/Qtractor.conf" <<CONF
[Plugins]
ClapPaths=$(dirname "$clap")
OpenEditor=true
QueryEditorType=false
CONF
cat >"$work/session/clap.qtr" <<SESSION
<!DOCTYPE qtractorSession>
<session version="0.9.31" name="clap">
 <properties><directory>$work/session</directory><sample-rate>44100</sample-rate></properties>
 <tracks>
  <track name="Audio 1" type="audio">
   <properties><input-bus>Master</input-bus><output-bus>Master</output-bus></properties>
   <plugins>
    <plugin type="CLAP">
     <filename>$clap</filename><index>0</index><label>com.orva.sprinz</label><activated>1</activated>
    </plugin>
   </plugins>
  </track>
 </tracks>
</session>
SESSION

mkdir -m 700 "$work/runtime"
HOME=$work/home XDG_RUNTIME_DIR=$work/runtime qtractor "$work/session/clap.qtr" >"$work/qtractor.log" 2>&1 &
pids+=($!)

# window NAME-PATTERN: the xwininfo line of the first window that matches.
window() { LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null | grep -E "$1" | head -n 1; }
wait_for() {  # pattern seconds
  local n
  for ((n = 0; n < $2 * 5; ++n)); do
    [[ -n $(window "$1") ]] && return 0
    sleep 0.2
  done
  return 1
}

wait_for '"(Error — Qtractor|.*clap.qtr — Qtractor)"' 30
sleep 1
if [[ -n $(window '"Error — Qtractor"') ]]; then
  "$input" key 36  # Return: the engine's error dialog goes
fi
if wait_for 'clap.qtr — Qtractor' 20; then
  echo "ok - qtractor opens the session with Sprinz on an audio track"
else
  echo "not ok - qtractor did not open the session (end of its log below)"
  tail -n 5 "$work/qtractor.log" | sed 's/^/    /'
  exit 1
fi
sleep 2

# The main window's origin; the plug-in's entry in the track's list, its
# context menu, and the menu's Edit item, at their places in Qtractor's
# default layout.
geometry=$(window 'clap.qtr — Qtractor' | grep -oE '[0-9]+x[0-9]+\+[0-9]+\+[0-9]+' | head -n 1)
ox=$(cut -d+ -f2 <<<"$geometry")
oy=$(cut -d+ -f3 <<<"$geometry")
"$input" click $((ox + 175)) $((oy + 178)) 3
sleep 1
"$input" click $((ox + 214)) $((oy + 462)) 1
if wait_for '"Sprinz - Audio 1 — Qtractor".* 332x202\+' 10; then
  editor=$(window '"Sprinz - Audio 1 — Qtractor".* 332x202\+')
  child=$(LC_ALL=C.UTF-8 xwininfo -root -tree | grep -A3 -F "$editor" | grep -E "332x202\+0\+0" | head -n 1)
  if grep -qE '332x202\+0\+0' <<<"$child"; then
    echo "ok - qtractor shows the editor: $(sed -E 's/^ +//' <<<"$editor"), holding $(sed -E 's/^ +//' <<<"$child")"
  else
    echo "not ok - qtractor's editor window holds no 332x202 window of the plug-in's"
  fi
else
  echo "not ok - no 332x202 editor window after Edit"
  LC_ALL=C.UTF-8 xwininfo -root -tree | grep -E "Qtractor" | sed 's/^/    /'
fi
