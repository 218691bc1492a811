#!/usr/bin/env bash
# Ardour 7 headless with the VST 3 bundle, "ok - " / "not ok - " lines:
#   - a Lua session (ardour7-lua, the dummy backend) puts Sprinz after a
#     440 Hz sine on a track and loads the Devilish program as a preset
#   - ardour7-export renders the session: about half an octave down
#   - the session, saved and loaded again, brings back the values (the
#     program's and one set after it) and the program names as presets
#   scripts/test-vst3-ardour.sh BUNDLE WORKDIR
set -uo pipefail
export LC_ALL=C
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bundle=$(cd "$1" && pwd)
work=$2
rm -rf "$work"
mkdir -p "$work/home"
work=$(cd "$work" && pwd)
lua=tests/vst3/ardour
session=$work/session

# Ardour reads its plug-in list from the scanner's cache in the home folder.
export HOME=$work/home XDG_CACHE_HOME=$work/home/.cache VST3_PATH=$(dirname "$bundle")
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 /usr/lib/ardour7/ardour-vst3-scanner -q -f "$bundle" \
  >"$work/scan.log" 2>&1

report() {  # status description log
  if [[ $1 -eq 0 ]]; then
    echo "ok - $2"
  else
    echo "not ok - $2"
    sed 's/^/    /' "$3" | tail -n 20
  fi
}

SESSION_DIR=$session timeout 180 ardour7-lua "$lua/make_session.lua" >"$work/make.log" 2>&1
grep -q '^inserted Sprinz with 9 parameters' "$work/make.log" && [[ -f $session/vst3.ardour ]]
report $? "Ardour session: Sprinz (VST 3) after a 440 Hz tone, the Devilish program loaded as a preset" "$work/make.log"

# The export tool renders the session's range, which a session without
# regions does not have: five seconds of it, written into the file.
range='<Locations><Location id="9001" name="session" start="a0" end="a1411200000" flags="IsSessionRange" locked="0" timestamp="0" cue="0"/></Locations>'
sed -i "s|<Locations/>|$range|" "$session/vst3.ardour"
render() {
  timeout 300 ardour7-export -o "$work/render.wav" "$session" vst3 || return 1
  local line rms pitch
  line=$(python3 "$lua/pitch.py" "$work/render.wav" 440) || return 1
  echo "$line"
  read -r _ rms _ pitch <<<"$line"
  # Devilish: -6 semitones, spread by its pitch variation.
  awk -v r="$rms" -v p="$pitch" 'BEGIN { exit !(r > 0.01 && p > -8 && p < -4) }'
}
render >"$work/render.log" 2>&1
report $? "Ardour renders a 440 Hz tone through Sprinz about half an octave down ($(tail -n 1 "$work/render.log"))" \
  "$work/render.log"

SESSION_DIR=$session timeout 180 ardour7-lua "$lua/reload_session.lua" >"$work/reload.log" 2>&1
reloaded() {
  local expected line
  for expected in "value Grains 25" "value Size 42" "value Pitch -6" "value PitchVar 3" "value Gain -7" \
      "value Mix 100" "preset Devilish" "preset Helium" "preset Defaults" "last-preset Devilish"; do
    grep -qx "$expected" "$work/reload.log" || { echo "missing: $expected"; return 1; }
  done
}
reloaded >>"$work/reload.log" 2>&1
report $? "Ardour session saved and loaded again: Devilish's values, Size 42 set after it, the program names" \
  "$work/reload.log"
