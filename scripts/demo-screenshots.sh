#!/usr/bin/env bash
# Takes the three pages of the demonstration skin headless, through the
# sprinz tool's built-in demo effect:
#   scripts/demo-screenshots.sh [path/to/sprinz]
# The pictures go to docs/images/demo-page{1,2,3}.png.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tool=${1:-build/linux/bin/sprinz}
[[ -x $tool ]] || { echo "demo-screenshots.sh: no sprinz at $tool; build it or name it" >&2; exit 1; }
# The framed page selectors along the top, one per page.
selector_x=(48 132 216)
for page in 1 2 3; do
  x=${selector_x[page - 1]}
  printf 'down %d 13\nup %d 13\n' "$x" "$x" |
    "$tool" editor --demo --script - --shot "docs/images/demo-page$page.png"
  echo "wrote docs/images/demo-page$page.png"
done
