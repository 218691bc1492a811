#!/usr/bin/env bash
# Installs what is missing, builds the six binaries into dist/ and renders
# the example clip through both factory programs:
#   out/clip-devilish.wav, out/clip-helium.wav
# and draws the input's and each render's spectrogram, out/spectrogram-*.png.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/deps.sh build
bash scripts/build.sh

mkdir -p out
for program in Devilish Helium; do
  out=out/clip-$(tr '[:upper:]' '[:lower:]' <<<"$program").wav
  # Float samples: a dense grain cloud may peak above full scale.
  dist/linux-x86_64/sprinz render resources/examples/clip.wav "$out" --program "$program" --format float
  echo "wrote $out ($program)"
done
bash scripts/spectrograms.sh out
