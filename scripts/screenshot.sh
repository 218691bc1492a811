#!/usr/bin/env bash
# Takes the README's screenshot of the editor: the 32-bit Windows DLL,
# hosted by sprinz.exe under Wine on a virtual display. Run scripts/build.sh
# first; the picture goes to docs/images/editor-wine-x86.png.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
dist=dist/windows-x86
[[ -x $dist/sprinz.exe && -f $dist/Sprinz.dll ]] || { echo "screenshot.sh: run scripts/build.sh first" >&2; exit 1; }
export WINEDEBUG=-all
xvfb-run -a wine "$dist/sprinz.exe" editor --plugin "$dist/Sprinz.dll" \
  --script docs/images/editor.script --shot docs/images/editor-wine-x86.png
echo "wrote docs/images/editor-wine-x86.png"
