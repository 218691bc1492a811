#!/usr/bin/env bash
# Takes the README's screenshots of the editor on a virtual display: the
# 32-bit Windows DLL hosted by sprinz.exe under Wine, and the Linux library
# hosted by the Linux sprinz on the X server. Run scripts/build.sh first;
# the pictures go to docs/images/editor-wine-x86.png and editor-linux.png.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
dist=dist/windows-x86
linux=dist/linux-x86_64
[[ -x $dist/sprinz.exe && -f $dist/Sprinz.dll && -x $linux/sprinz && -f $linux/Sprinz.so ]] ||
  { echo "screenshot.sh: run scripts/build.sh first" >&2; exit 1; }
export WINEDEBUG=-all
xvfb-run -a wine "$dist/sprinz.exe" editor --plugin "$dist/Sprinz.dll" \
  --script docs/images/editor.script --shot docs/images/editor-wine-x86.png
echo "wrote docs/images/editor-wine-x86.png"
xvfb-run -a -s "-screen 0 1280x1024x24" "$linux/sprinz" editor --plugin "$linux/Sprinz.so" \
  --script docs/images/editor.script --shot docs/images/editor-linux.png
echo "wrote docs/images/editor-linux.png"
