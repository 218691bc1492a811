#!/usr/bin/env bash
# editor.sh SESSION-DIR SESSION-NAME REFERENCE.png SHOT.png SECONDS
# Opens the session in Ardour's GUI on $DISPLAY (no window manager), shows
# the editor's mixer strip for the track, double-clicks the plug-in on it
# and saves what the plug-in's own window shows inside Ardour's plug-in
# window to SHOT.png. Prints "same in a WxH window" when SHOT.png equals
# REFERENCE.png pixel for pixel, else what differs; exits non-zero when a
# step fails. The
# caller provides HOME and XDG_* folders of their own, and the plug-in paths.
# Pointer positions are those of Ardour 7.3's default layout on a fresh
# configuration.
set -uo pipefail
dir=$1 name=$2 reference=$3 shot=$4 limit=$5
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

config=$XDG_CONFIG_HOME/ardour7
mkdir -p "$config" "$XDG_DATA_HOME"
cp "$here/config.xml" "$config/config"
touch "$config/.a7"  # no first-run wizard

# The GUI starts slowly on a busy machine, and the tries below take long
# there too: six times the Lua limit.
timeout -k 5 "$((limit * 6))" ardour --no-splash --no-announcements "$dir/$name.ardour" >"$shot.log" 2>&1 &
pid=$!
started=$SECONDS
finish() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
trap finish EXIT

# fail WHAT: says what failed, and how things stood, with a picture of the
# screen as it was (SHOT.screen.png), before Ardour is closed.
fail() {
  local alive=no
  kill -0 "$pid" 2>/dev/null && alive=yes
  import -window root "$shot.screen.png" 2>/dev/null
  echo "$1 (after $((SECONDS - started)) s; Ardour running: $alive${2:+; $2})"
  exit 1
}

# wait_window PATTERN TRIES: the id of the first visible window whose name
# matches, looked for every tenth of a second.
wait_window() {
  local id
  for _ in $(seq "$2"); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

main=$(wait_window "^$name - Ardour\$" 900) || fail "no session window"
# plugin_shown: whether the strip's first processor, the plug-in, is where
# it is double-clicked (its entry is drawn in a red the editor has nowhere
# else there).
plugin_shown() {
  local rgb
  rgb=$(import -window root -crop 1x1+57+189 -depth 8 txt:- 2>/dev/null | grep -o 'srgb([0-9,]*)' | tr -dc '0-9,')
  awk -F, -v r="$rgb" 'BEGIN { split(r, c, ","); exit !(c[1] > c[2] + 30 && c[1] > c[3] + 30) }'
}

# strip_shown SECONDS: whether the plug-in's entry shows within that long,
# looked for every half second; no while Ardour is gone.
strip_shown() {
  for _ in $(seq $(($1 * 2))); do
    plugin_shown && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.5
  done
  plugin_shown
}

# The track's name selects it; Shift+E shows the editor's mixer strip for
# it, whose processor box lists the plug-in first. The GUI may still be
# settling when its window shows, for long on a busy machine: tries, each
# waiting for the strip before it is toggled again (an answer that comes
# late to a second Shift+E would hide it).
window= tries=
for try in $(seq 6); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 2
  xdotool mousemove --sync 150 344 click 1
  if ! strip_shown 3; then
    xdotool key --window "$main" shift+e 2>/dev/null
    if ! strip_shown 15; then
      tries+=" $try:no-strip"
      continue
    fi
  fi
  xdotool mousemove --sync 57 189 click --repeat 2 --delay 80 1
  window=$(wait_window "Sprinz \\(by ORVA\\)" 100) && break
  tries+=" $try:no-window"
done
[[ -n $window ]] || fail "no plug-in window" "tries:$tries"
sleep 1

# The plug-in's own window: the innermost one as high as the reference and
# at least as wide (a host may stretch it to the width of its own window);
# its top left corner, the reference's size, is what is compared.
read -r width height < <(identify -format '%w %h\n' "$reference")
read -r editor actual < <(xwininfo -tree -id "$window" | awk -v w="$width" -v h="$height" '
  match($0, / [0-9]+x[0-9]+\+/) {
    split(substr($0, RSTART + 1, RLENGTH - 2), d, "x")
    if (d[2] + 0 == h && d[1] + 0 >= w) { id = $1; size = d[1] "x" d[2] }
  }
  END { if (id != "") print id, size }')
[[ -n $editor ]] || fail "no window of ${width}x${height} in $(xdotool getwindowname "$window")"
import -window "$editor" -crop "${width}x${height}+0+0" +repage "$shot" || fail "cannot take the screenshot"
differ=$(compare -metric AE "$shot" "$reference" null: 2>&1)
if [[ $differ == 0 ]]; then
  echo "same in a ${actual} window"
else
  echo "$differ pixels differ (in a ${actual} window)"
fi
xdotool key --window "$main" ctrl+q 2>/dev/null
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
