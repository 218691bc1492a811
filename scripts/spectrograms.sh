#!/usr/bin/env bash
# Draws the spectrograms the README shows: the example clip, and the clip
# through each factory program as scripts/demo.sh renders it into out/.
#   scripts/spectrograms.sh [DIR]   PNG files into DIR (default out/)
# scripts/spectrograms.sh docs/images remakes the README's pictures (the
# grains are random, so each render, and its picture, differs a little).
# Needs sox.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "${BASH_SOURCE[0]}")/.."
dir=${1:-out}
mkdir -p "$dir"

# spectrogram IN OUT TITLE: both channels mixed, up to 8 kHz, where the
# pitch of the notes shows.
spectrogram() {
  sox -V1 "$1" -n remix - rate 16k spectrogram -x 480 -y 160 -z 90 -t "$3" -c "" -o "$2"
  echo "wrote $2"
}

spectrogram resources/examples/clip.wav "$dir/spectrogram-clip.png" "clip.wav (input)"
for program in Devilish Helium; do
  name=$(tr '[:upper:]' '[:lower:]' <<<"$program")
  in=out/clip-$name.wav
  [[ -f $in ]] || { echo "spectrograms.sh: no $in; run scripts/demo.sh first" >&2; exit 1; }
  spectrogram "$in" "$dir/spectrogram-$name.png" "through $program"
done
