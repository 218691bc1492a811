#!/usr/bin/env bash
# Assembles the VST 3 bundles from the builds of scripts/build.sh and checks
# what each binary exports (only the module entry points) and imports:
#   dist/linux-x86_64/Sprinz.vst3/Contents/x86_64-linux/Sprinz.so
#   dist/windows-vst3/Sprinz.vst3/Contents/{x86_64-win,x86-win}/Sprinz.vst3
# each with Contents/Resources/moduleinfo.json.
#   scripts/vst3-bundle.sh
set -euo pipefail
export LC_ALL=C
cd "$(dirname "${BASH_SOURCE[0]}")/.."

status=0
fail() { echo "vst3-bundle.sh: $*" >&2; status=1; }

version=$(sed -nE 's/^project\(Sprinz VERSION ([0-9]+\.[0-9]+\.[0-9]+).*/\1/p' CMakeLists.txt)
[[ -n $version ]] || { echo "vst3-bundle.sh: no project version in CMakeLists.txt" >&2; exit 1; }

moduleinfo() {  # file
  mkdir -p "$(dirname "$1")"
  sed "s/@VERSION@/$version/" >"$1" <<'JSON'
{
  "Name": "Sprinz",
  "Version": "@VERSION@",
  "Factory Info": {
    "Vendor": "ORVA",
    "URL": "",
    "E-Mail": "",
    "Flags": {
      "Unicode": true,
      "Classes Discardable": false,
      "Component Non Discardable": false
    }
  },
  "Compatibility": [],
  "Classes": [
    {
      "CID": "A30FEAC58B0E3ABA70CB0DE684E13BBE",
      "Category": "Audio Module Class",
      "Name": "Sprinz",
      "Vendor": "ORVA",
      "Version": "@VERSION@",
      "SDKVersion": "VST 3.7",
      "Sub Categories": ["Fx", "Pitch Shift"],
      "Class Flags": 0,
      "Cardinality": 2147483647,
      "Snapshots": []
    }
  ]
}
JSON
}

linux=dist/linux-x86_64/Sprinz.vst3
rm -rf "$linux" dist/windows-vst3
mkdir -p "$linux/Contents/x86_64-linux"
cp build/linux/bin/vst3/Sprinz.so "$linux/Contents/x86_64-linux/Sprinz.so"
moduleinfo "$linux/Contents/Resources/moduleinfo.json"

windows=dist/windows-vst3/Sprinz.vst3
for pair in windows-x64:x86_64-win windows-x86:x86-win; do
  IFS=: read -r preset arch <<<"$pair"
  mkdir -p "$windows/Contents/$arch"
  cp "build/$preset/bin/vst3/Sprinz.vst3" "$windows/Contents/$arch/Sprinz.vst3"
done
moduleinfo "$windows/Contents/Resources/moduleinfo.json"

names=$(nm -D --defined-only "$linux/Contents/x86_64-linux/Sprinz.so" | awk '{print $3}' | sort | xargs)
echo "$linux defines: $names"
[[ "$names" == "GetPluginFactory ModuleEntry ModuleExit" ]] ||
  fail "$linux defines [$names], expected GetPluginFactory ModuleEntry ModuleExit"

system_dlls='^(kernel32|user32|gdi32|msvcrt|advapi32|shell32|ole32|oleaut32|comctl32|comdlg32|msimg32|winmm|imm32|version|shlwapi|ws2_32|bcrypt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
for pair in x86_64-win:x86_64 x86-win:i686; do
  IFS=: read -r arch triple <<<"$pair"
  file=$windows/Contents/$arch/Sprinz.vst3
  objdump=$triple-w64-mingw32-objdump
  names=$("$objdump" -p "$file" |
    awk '/^\[Ordinal\/Name Pointer\] Table/ {t=1; next} t && NF==0 {t=0} t {print $NF}' | sort | xargs)
  echo "$file exports: $names"
  [[ "$names" == "ExitDll GetPluginFactory InitDll" ]] ||
    fail "$file exports [$names], expected ExitDll GetPluginFactory InitDll"
  echo "$file imports: $("$objdump" -p "$file" | awk '/DLL Name:/ {print $3}' | xargs)"
  for dll in $("$objdump" -p "$file" | awk '/DLL Name:/ {print $3}'); do
    grep -qiE "$system_dlls" <<<"$dll" || fail "$file imports $dll, which is not a system DLL"
  done
done
exit $status
