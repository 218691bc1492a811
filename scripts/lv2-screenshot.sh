#!/usr/bin/env bash
# Takes the README's shot of the editor as an LV2 UI in jalv, on a virtual
# display with JACK's dummy driver, while scripts/test-lv2.sh runs its
# checks. Run scripts/build.sh first; the picture goes to
# docs/images/editor-lv2-jalv.png.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
[[ -d dist/linux-x86_64/Sprinz.lv2 && -x build/linux/bin/x_probe ]] ||
  { echo "lv2-screenshot.sh: run scripts/build.sh and build the linux preset first" >&2; exit 1; }
LV2_SHOT=$PWD/docs/images/editor-lv2-jalv.png bash scripts/test-lv2.sh dist/linux-x86_64/Sprinz.lv2 build/linux/bin |
  grep -E '^(ok|not ok|#)'
[[ -f docs/images/editor-lv2-jalv.png ]]
