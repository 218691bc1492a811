#!/usr/bin/env bash
# The LV2 bundle in real LV2 tools and hosts. Prints one "ok - ..." or
# "not ok - ..." line per check (scripts/test.sh counts them):
#   - lv2_validate passes the bundle's Turtle
#   - lv2info lists the ports (symbols, names, ranges, defaults, integer and
#     toggled properties, units) and the three factory presets
#   - lv2apply renders a 440 Hz tone with pitch -6 half an octave down
#     (within a semitone)
#   - jalv.gtk3 (JACK's dummy driver, a private Xvfb) shows the editor
#     embedded at 332 x 202; a drag on the Size pot through the X server
#     (XTEST), and a value typed into a read-out's edit box, change the port
#     values jalv saves in a preset; with a factory preset the editor shows
#     what the VST 2.4 editor shows, pixel for pixel
#   - Ardour 7 headless (ardour7-lua on its own dummy backend) makes a
#     session with the plug-in, loads it again with the values and program
#     names back, and renders it half an octave down
#
#   scripts/test-lv2.sh [BUNDLE [HELPER_DIR]]
# BUNDLE defaults to dist/linux-x86_64/Sprinz.lv2 (scripts/build.sh makes
# it); HELPER_DIR holds x_probe, pitch_meter, sprinz and the VST 2.4
# Sprinz.so (build/linux/bin). A shot of
# the editor in jalv is left as $LV2_SHOT when that is set.
set -uo pipefail
export LC_ALL=C
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
bundle=$(realpath -m "${1:-dist/linux-x86_64/Sprinz.lv2}")
helpers=$(realpath -m "${2:-build/linux/bin}")
uri=urn:orva:sprinz
work=$(mktemp -d "${TMPDIR:-/tmp}/sprinz-lv2.XXXXXX")
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  [[ -n ${LV2_KEEP:-} ]] && echo "# kept $work" || rm -rf "$work"
}
trap cleanup EXIT

ok() { echo "ok - $*"; }
not_ok() { echo "not ok - $*"; }
check() {  # description command...: ok when the command succeeds
  local what=$1
  shift
  if "$@"; then ok "$what"; else not_ok "$what"; fi
}

for f in manifest.ttl Sprinz.ttl presets.ttl Sprinz.so; do
  [[ -f $bundle/$f ]] || { not_ok "bundle $bundle has $f"; exit 1; }
done
for h in x_probe pitch_meter; do
  [[ -x $helpers/$h ]] || { not_ok "helper $helpers/$h is built"; exit 1; }
done
# Only this bundle, as a fresh user's LV2_PATH would find it.
mkdir -p "$work/lv2"
ln -s "$bundle" "$work/lv2/Sprinz.lv2"
export LV2_PATH=$work/lv2

# --- lv2_validate ------------------------------------------------------------
validate() {
  local out
  out=$(lv2_validate "$bundle"/*.ttl 2>&1)
  echo "$out" >"$work/validate.log"
  grep -q '^Found 0 errors' <<<"$out" && ! grep -qiE '^(error|warning)' <<<"$out"
}
check "lv2_validate passes the bundle" validate || sed 's/^/# /' "$work/validate.log"

# --- lv2info -----------------------------------------------------------------
# symbol|name|minimum|maximum|default|property|unit, as the parameter table has them.
expected_ports="in_l|Input L||||| 
in_r|Input R||||| 
out_l|Output L||||| 
out_r|Output R||||| 
grains|Grains|10|50|30|integer| 
size|Size|10|60|35|integer|ms
size_var|SizeVar|0|25|0|integer|ms
pitch|Pitch|-12|12|0||semitone12TET
pitch_var|PitchVar|0|12|0||semitone12TET
gain|Gain|-12|12|0||db
gain_var|GainVar|0|12|0||db
hi_qual|Hi Qual|0|1|0|toggled| 
mix|Mix|0|100|50|integer|pc"

lv2info "$uri" >"$work/info.txt" 2>"$work/info.err"
lv2info -p "$work/description.ttl" "$uri" >/dev/null 2>&1
# The units, by symbol, from the plug-in's description as lilv writes it.
awk '/units#unit>/ {u=$2; sub(/.*#/, "", u); sub(/>.*/, "", u)}
     /lv2:symbol/ {s=$2; gsub(/"/, "", s)}
     /^\t\]/ {if (s != "" && u != "") print s, u; s=""; u=""}' \
  "$work/description.ttl" >"$work/units.txt"
listed_ports=$(awk -v units="$work/units.txt" '
  BEGIN { while ((getline line < units) > 0) { split(line, f, " "); unit[f[1]] = f[2] } }
  function flush() { if (sym != "") printf "%s|%s|%s|%s|%s|%s|%s\n", sym, name, lo, hi, def, prop, (sym in unit ? unit[sym] : " ") }
  /^\tPort [0-9]+:/ { flush(); sym=name=lo=hi=def=prop="" }
  /^\t\tSymbol:/ { sym=$2 }
  /^\t\tName:/ { sub(/^\t\tName:[ ]+/, ""); name=$0 }
  /^\t\tMinimum:/ { lo=$2+0 }
  /^\t\tMaximum:/ { hi=$2+0 }
  /^\t\tDefault:/ { def=$2+0 }
  /^\t\tProperties:/ { prop=$2; sub(/.*#/, "", prop) }
  END { flush() }' "$work/info.txt")
if [[ "$listed_ports" == "$expected_ports" ]]; then
  ok "lv2info lists the 13 ports with their names, ranges, defaults, properties and units"
else
  not_ok "lv2info lists the 13 ports with their names, ranges, defaults, properties and units"
  diff <(echo "$expected_ports") <(echo "$listed_ports") | sed 's/^/# /'
fi
presets=$(awk '/^\tPresets:/ {p=1; next} p && /^\t[ \t]+[^ \t]/ {sub(/^[ \t]+/, ""); print; next} p {p=0}' \
  "$work/info.txt" | sort | xargs)
check "lv2info lists the presets Defaults, Devilish and Helium (got: $presets)" \
  test "$presets" == "Defaults Devilish Helium"
ui_and_state() { grep -q 'ui#X11UI' "$work/info.txt" && grep -q 'state#interface' "$work/info.txt"; }
check "lv2info names the X11 UI and the state interface" ui_and_state

# --- lv2apply ----------------------------------------------------------------
# Within a semitone of 440 Hz / sqrt(2). A grain cloud's spectral peak
# wanders by a few hertz from run to run (random grain timing, unseeded).
half_octave_down() {  # hz
  awk -v hz="$1" 'BEGIN { t = 440 / sqrt(2); exit !(hz > t * 2^(-1/12) && hz < t * 2^(1/12)) }'
}
apply_pitch() {
  sox -n -r 44100 -c 2 -b 32 -e floating-point "$work/tone.wav" synth 4 sine 440 vol 0.1 || return 1
  timeout 60 lv2apply -i "$work/tone.wav" -o "$work/down.wav" -c pitch -6 -c mix 100 "$uri" >"$work/apply.log" 2>&1 || return 1
  local hz
  hz=$("$helpers/pitch_meter" "$work/down.wav" 0.3) || return 1
  echo "# 440 Hz with pitch -6 comes out at $hz Hz (half an octave down: 311.1 Hz)"
  half_octave_down "$hz"
}
check "lv2apply with pitch -6 renders half an octave down" apply_pitch

# --- jalv --------------------------------------------------------------------
# A display and a JACK server of the run's own.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
  done
  [[ -s $work/display ]] || return 1
  export DISPLAY=:$(head -n 1 "$work/display")
}
start_jack() {
  export JACK_DEFAULT_SERVER=sprinz-lv2-$$ JACK_NO_AUDIO_RESERVATION=1
  # No real-time scheduling: nothing here needs it, and CI may not grant it.
  jackd -r -n "$JACK_DEFAULT_SERVER" -d dummy -r 44100 -p 256 >"$work/jack.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    jack_lsp >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  jack_lsp >/dev/null 2>&1
}
jalv_checks() {
  local probe=$helpers/x_probe id x y w h main jalv_pid
  export HOME=$work/home
  mkdir -p "$HOME"
  # Started on the factory program Devilish, which reaches the editor
  # through the port events.
  jalv.gtk3 --preset=urn:orva:sprinz:preset:devilish "$uri" >"$work/jalv.log" 2>&1 &
  jalv_pid=$!
  pids+=($jalv_pid)
  if ! read -r id x y < <("$probe" find 332 202); then
    not_ok "jalv shows the editor embedded at 332 x 202"
    sed 's/^/# /' "$work/jalv.log" | grep -v dconf | tail -n 20
    return
  fi
  ok "jalv shows the editor embedded at 332 x 202 (window $id at $x,$y)"
  sleep 0.5
  read -r main _ < <("$probe" top)
  if [[ -n ${LV2_SHOT:-} ]]; then
    "$probe" shot "$main" "$LV2_SHOT" && echo "# wrote $LV2_SHOT"
  fi
  # With Devilish the editor shows what the VST 2.4 editor shows for its
  # first program, pixel for pixel.
  "$probe" shot "$id" "$work/lv2-editor.png"
  timeout 60 "$helpers/sprinz" editor --plugin "$helpers/Sprinz.so" --shot "$work/vst-editor.png" >"$work/vst-editor.log" 2>&1
  local verdict
  verdict=$("$probe" same "$work/lv2-editor.png" "$work/vst-editor.png" 2>&1)
  check "the LV2 UI with Devilish looks as the VST 2.4 editor with its first program ($verdict)" \
    test "$verdict" == "0 of 67064 pixels differ"

  # The Size pot sits at (36, 118) in the editor; 30 pixels down take it
  # from Devilish's 50 ms to 35 ms.
  "$probe" drag $((x + 36)) $((y + 118)) 0 30
  sleep 0.5
  # The Grains read-out at (39, 67) opens its edit box on a click; the keys
  # go to it through the X server.
  "$probe" click $((x + 39)) $((y + 67))
  sleep 0.5
  "$probe" keys $'40\n'
  sleep 0.5
  # jalv tells its port values in a preset it saves: Presets > Save Preset...,
  # a name, Save (at the dialog's bottom right).
  "$probe" click 70 12 && sleep 0.7 && "$probe" click 110 37
  local dialog="" preset="" try
  for _ in $(seq 50); do
    read -r _ x y w h < <("$probe" top) && [[ $w -gt 600 ]] && { dialog=1; break; }
    sleep 0.1
  done
  if [[ -n $dialog ]]; then
    sleep 0.5
    "$probe" keys probe
    for try in 1 2 3; do
      sleep 0.3
      "$probe" click $((x + w - 50)) $((y + h - 24))
      for _ in $(seq 20); do
        preset=$(find "$HOME" -name probe.ttl 2>/dev/null | head -n 1)
        [[ -n $preset ]] && break 2
        sleep 0.1
      done
    done
  fi
  local size grains
  size=$([[ -n $preset ]] && awk '/lv2:symbol "size"/ {getline; print $2}' "$preset")
  grains=$([[ -n $preset ]] && awk '/lv2:symbol "grains"/ {getline; print $2}' "$preset")
  check "a drag on the Size pot through the X server sets jalv's size port (50 -> ${size:-nothing})" \
    test "${size:-}" == "35.0"
  check "40 typed into the Grains read-out's edit box sets jalv's grains port (25 -> ${grains:-nothing})" \
    test "${grains:-}" == "40.0"
  kill "$jalv_pid" 2>/dev/null
  wait "$jalv_pid" 2>/dev/null

}
# --- Ardour 7, headless -------------------------------------------------------
# The bank a session's newest saved state holds, as bytes in a file.
session_bank() {  # session-folder out-file
  local state
  state=$(find "$1/plugins" -name state.ttl 2>/dev/null | sort -V | tail -n 1)
  [[ -n $state ]] || return 1
  awk '/sprinz#bank>/ {on=1; sub(/.*"""/, "")} on {if (sub(/""".*/, "")) {print; exit} print}' "$state" |
    base64 -d >"$2" 2>/dev/null
}
program_name() {  # bank-file program
  dd if="$1" bs=1 skip=$(($2 * 97)) count=25 2>/dev/null | tr '\0' '\n' | head -n 1
}
ardour_checks() {
  local dir=$work/ardour session=$work/ardour/lv2 state bank=$work/bank.bin
  export HOME=$work/ardour-home
  mkdir -p "$dir" "$HOME"
  if ! timeout 120 ardour7-lua tests/lv2/ardour/lv2_session.lua make "$session" >"$dir/make.log" 2>&1 ||
      ! grep -q '^made' "$dir/make.log"; then
    not_ok "Ardour makes a session with Sprinz (LV2) on a track"
    grep -vE 'MIDI|ALSA|control open' "$dir/make.log" | tail -n 10 | sed 's/^/# /'
    return
  fi
  ok "Ardour makes a session with Sprinz (LV2) on a track"
  # A program renamed in the saved state, as if by the VST 2.4 build: the
  # name must come back through Ardour's load and save.
  state=$(find "$session/plugins" -name state.ttl | sort -V | tail -n 1)
  if session_bank "$session" "$bank" && [[ $(stat -c %s "$bank") -eq 970 ]]; then
    printf 'Mine\0\0\0\0\0' | dd of="$bank" bs=1 seek=$((2 * 97)) conv=notrunc 2>/dev/null
    awk -v blob="$(base64 -w 76 "$bank")" '
      /sprinz#bank>/ {on=1; head=$0; sub(/""".*/, "\"\"\"", head); printf "%s%s", head, blob}
      on {if (index($0, "\"\"\"^^")) {tail=$0; sub(/.*"""/, "\"\"\"", tail); print tail; on=0}; next}
      {print}' "$state" >"$state.new" && mv "$state.new" "$state"
  else
    not_ok "the session's saved state holds the 970-byte bank"
  fi
  if ! timeout 120 ardour7-lua tests/lv2/ardour/lv2_session.lua reload "$session" >"$dir/reload.log" 2>&1 ||
      ! grep -q '^reloaded' "$dir/reload.log"; then
    not_ok "Ardour loads the session again and renders it"
    grep -vE 'MIDI|ALSA|control open' "$dir/reload.log" | tail -n 10 | sed 's/^/# /'
    return
  fi
  local values
  values=$(awk '$1 == "param" {printf "%s=%s ", $2, $3}' "$dir/reload.log")
  check "the reloaded session gives back Size 42, Pitch -6, Mix 100 ($values)" \
    grep -q '1=42.0 2=0.0 3=-6.0 .*8=100.0' <<<"$values"
  local hz
  # From 2 s on: SinGen glides to its restored frequency first.
  hz=$("$helpers/pitch_meter" "$session/export/render.wav" 2)
  echo "# Ardour's render: 440 Hz with pitch -6 comes out at ${hz:-nothing} Hz"
  check "Ardour renders through the LV2 build half an octave down (${hz:-nothing} Hz)" half_octave_down "${hz:-0}"
  local names="" stored=""
  if session_bank "$session" "$bank"; then
    names="$(program_name "$bank" 0), $(program_name "$bank" 1), $(program_name "$bank" 2), $(program_name "$bank" 3)"
    # The effect's own values in the first program's record (after its
    # 25-byte name, nine doubles, normalised): Size, Pitch, Mix.
    stored=$(for i in 1 3 8; do od -A n -t f8 -j $((25 + 8 * i)) -N 8 "$bank"; done | xargs)
  fi
  check "the session saved again keeps the program names ($names)" \
    test "$names" == "Devilish, Helium, Mine, Defaults"
  check "the effect itself holds Size 42, Pitch -6, Mix 100 after the reload (normalised: $stored)" \
    test "$stored" == "0.64 0.25 1"
}

if start_xvfb && start_jack; then
  jalv_checks
  ardour_checks
else
  not_ok "jalv: no Xvfb or JACK dummy server"
  sed 's/^/# /' "$work/xvfb.log" "$work/jack.log" | tail -n 20
fi
exit 0
