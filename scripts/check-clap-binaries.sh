#!/usr/bin/env bash
# Checks the Sprinz.clap modules in a dist/ folder: each exports clap_entry
# and nothing else, and the Windows ones import only system DLLs.
#   scripts/check-clap-binaries.sh DIST
set -uo pipefail
export LC_ALL=C
dist=${1:?usage: check-clap-binaries.sh DIST}
status=0
fail() { echo "check-clap-binaries.sh: $*" >&2; status=1; }

system_dlls='^(kernel32|user32|gdi32|msvcrt|advapi32|shell32|ole32|oleaut32|comctl32|comdlg32|msimg32|winmm|imm32|version|shlwapi|ws2_32|bcrypt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'

file=$dist/linux-x86_64/Sprinz.clap
names=$(nm -D --defined-only "$file" 2>/dev/null | awk '{print $3}' | sort -u | xargs)
echo "$file defines: $names"
[[ "$names" == "clap_entry" ]] || fail "$file defines dynamic symbols [$names], expected clap_entry"

for pair in windows-x86:i686 windows-x64:x86_64; do
  IFS=: read -r dir arch <<<"$pair"
  objdump=$arch-w64-mingw32-objdump
  file=$dist/$dir/Sprinz.clap
  names=$("$objdump" -p "$file" |
    awk '/^\[Ordinal\/Name Pointer\] Table/ {t=1; next} t && NF==0 {t=0} t {print $NF}' | sort -u | xargs)
  echo "$file exports: $names"
  [[ "$names" == "clap_entry" ]] || fail "$file exports [$names], expected clap_entry"
  dlls=$("$objdump" -p "$file" | awk '/DLL Name:/ {print $3}' | xargs)
  echo "$file imports: $dlls"
  for dll in $dlls; do
    grep -qiE "$system_dlls" <<<"$dll" || fail "$file imports $dll, which is not a system DLL"
  done
done
exit $status
