#!/usr/bin/env bash
# Builds the plug-in and the sprinz host for Linux x86_64, Windows x86 and
# Windows x64 and leaves them in dist/:
#   dist/linux-x86_64/{Sprinz.so,Sprinz.clap,sprinz}
#   dist/linux-x86_64/Sprinz.lv2/ (the LV2 bundle: Turtle and Sprinz.so)
#   dist/windows-x86/{Sprinz.dll,Sprinz.clap,sprinz.exe}
#   dist/windows-x64/{Sprinz.dll,Sprinz.clap,sprinz.exe}
#   dist/linux-x86_64/Sprinz.vst3/ and dist/windows-vst3/Sprinz.vst3/: the
#   VST 3 bundles (scripts/vst3-bundle.sh)
#   dist/linux-aarch64/{Sprinz.so,sprinz,Sprinz.lv2/}  (cross-built; run under qemu-aarch64)
#   dist/presets/{Devilish,Helium,Defaults}.fxp and Sprinz.fxb: the factory
#   programs and bank, written by the Linux sprinz
# Then checks that the Windows binaries import only system DLLs and that each
# plug-in exports exactly VSTPluginMain and main, one function, and packs
# everything into dist/packages/ (scripts/package.sh).
set -euo pipefail
export LC_ALL=C
cd "$(dirname "${BASH_SOURCE[0]}")/.."

jobs=$(nproc)
status=0
fail() { echo "build.sh: $*" >&2; status=1; }

# preset:dist directory:plug-in file:host file
targets=(
  "linux:linux-x86_64:Sprinz.so:sprinz"
  "windows-x86:windows-x86:Sprinz.dll:sprinz.exe"
  "windows-x64:windows-x64:Sprinz.dll:sprinz.exe"
  "linux-aarch64:linux-aarch64:Sprinz.so:sprinz"
)
# More targets per preset, each with the file it leaves in dist/ when it has
# one: preset -> "cmake-target[:file-or-folder] ...". The VST 3 binaries are
# put into their bundles by scripts/vst3-bundle.sh.
declare -A extras=(
  [linux]="SprinzClap:Sprinz.clap SprinzVst3"
  [windows-x86]="SprinzClap:Sprinz.clap SprinzVst3"
  [windows-x64]="SprinzClap:Sprinz.clap SprinzVst3"
)

rm -rf dist
for entry in "${targets[@]}"; do
  IFS=: read -r preset dir plugin host <<<"$entry"
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  extra_targets=() extra_files=()
  for e in ${extras[$preset]:-}; do
    extra_targets+=("${e%%:*}")
    [[ $e == *:* ]] && extra_files+=("build/$preset/bin/${e#*:}")
  done
  cmake --build --preset "$preset" -j "$jobs" --target Sprinz sprinz "${extra_targets[@]}"
  mkdir -p "dist/$dir"
  cp -r "build/$preset/bin/$plugin" "build/$preset/bin/$host" "${extra_files[@]}" "dist/$dir/"
done

# The LV2 bundles. The Turtle is the same on every processor: the ARM64
# bundle takes the x86-64 one's beside its own binary.
echo "== lv2"
cmake --build --preset linux -j "$jobs" --target sprinz_lv2
rm -rf dist/linux-x86_64/Sprinz.lv2 dist/linux-aarch64/Sprinz.lv2
cp -r build/linux/lv2/Sprinz.lv2 dist/linux-x86_64/
cmake --build --preset linux-aarch64 -j "$jobs" --target SprinzLv2
mkdir -p dist/linux-aarch64/Sprinz.lv2
cp dist/linux-x86_64/Sprinz.lv2/*.ttl build/linux-aarch64/lv2/Sprinz.lv2/Sprinz.so dist/linux-aarch64/Sprinz.lv2/

echo "== VST 3 bundles"
bash scripts/vst3-bundle.sh || fail "the VST 3 bundles are not right"

# The factory programs as preset files any host can load, and the whole bank.
echo "== presets"
mkdir -p dist/presets
for program in Devilish Helium Defaults; do
  dist/linux-x86_64/sprinz preset save "dist/presets/$program.fxp" --program "$program" ||
    fail "cannot write dist/presets/$program.fxp"
done
dist/linux-x86_64/sprinz preset save dist/presets/Sprinz.fxb --program 0 || fail "cannot write dist/presets/Sprinz.fxb"

# DLLs every Windows installation has; anything else would have to ship
# beside the plug-in.
system_dlls='^(kernel32|user32|gdi32|msvcrt|advapi32|shell32|ole32|oleaut32|comctl32|comdlg32|msimg32|winmm|imm32|version|shlwapi|ws2_32|bcrypt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'

check_imports() {  # objdump file
  local objdump=$1 file=$2 dll dlls
  dlls=$("$objdump" -p "$file" | awk '/DLL Name:/ {print $3}' | xargs)
  echo "$file imports: $dlls"
  for dll in $dlls; do
    grep -qiE "$system_dlls" <<<"$dll" || fail "$file imports $dll, which is not a system DLL"
  done
}

check_pe_exports() {  # objdump file
  local objdump=$1 file=$2 names rvas
  names=$("$objdump" -p "$file" |
    awk '/^\[Ordinal\/Name Pointer\] Table/ {t=1; next} t && NF==0 {t=0} t {print $NF}' | sort -u | xargs)
  rvas=$("$objdump" -p "$file" |
    awk '/^Export Address Table -- / {t=1; next} t && NF==0 {t=0} t && /Export RVA/ {print $(NF-2)}' | sort -u | xargs)
  echo "$file exports: $names (RVA $rvas)"
  [[ "$names" == "VSTPluginMain main" || "$names" == "main VSTPluginMain" ]] ||
    fail "$file exports [$names], expected VSTPluginMain and main"
  [[ -n "$rvas" && "$rvas" != *" "* ]] ||
    fail "$file: VSTPluginMain and main are not one function (RVAs $rvas)"
}

check_elf_exports() {  # file [nm]
  local file=$1 nm=${2:-nm} names addrs
  names=$("$nm" -D --defined-only "$file" | awk '{print $3}' | sort -u | xargs)
  addrs=$("$nm" -D --defined-only "$file" | awk '{print $1}' | sort -u | xargs)
  echo "$file defines: $names (address $addrs)"
  [[ "$names" == "VSTPluginMain main" ]] ||
    fail "$file defines dynamic symbols [$names], expected VSTPluginMain and main"
  [[ -n "$addrs" && "$addrs" != *" "* ]] ||
    fail "$file: VSTPluginMain and main are not one function (addresses $addrs)"
}

# The LV2 binary leaves only its two descriptor functions.
check_lv2_exports() {  # file [nm]
  local names
  names=$("${2:-nm}" -D --defined-only "$1" | awk '{print $3}' | sort -u | xargs)
  echo "$1 defines: $names"
  [[ "$names" == "lv2_descriptor lv2ui_descriptor" ]] ||
    fail "$1 defines dynamic symbols [$names], expected lv2_descriptor and lv2ui_descriptor"
}

echo "== checks"
check_elf_exports dist/linux-x86_64/Sprinz.so
check_elf_exports dist/linux-aarch64/Sprinz.so aarch64-linux-gnu-nm
check_lv2_exports dist/linux-x86_64/Sprinz.lv2/Sprinz.so
check_lv2_exports dist/linux-aarch64/Sprinz.lv2/Sprinz.so aarch64-linux-gnu-nm
for pair in windows-x86:i686 windows-x64:x86_64; do
  IFS=: read -r dir arch <<<"$pair"
  objdump=$arch-w64-mingw32-objdump
  check_imports "$objdump" "dist/$dir/Sprinz.dll"
  check_imports "$objdump" "dist/$dir/sprinz.exe"
  check_pe_exports "$objdump" "dist/$dir/Sprinz.dll"
done

# The CLAP modules: only clap_entry leaves them, only system DLLs come in.
bash scripts/check-clap-binaries.sh dist || status=1
if [[ $status -eq 0 ]]; then
  echo "== packages"
  bash scripts/package.sh || fail "packaging failed"
fi

if [[ $status -ne 0 ]]; then
  echo "build.sh: checks failed" >&2
  exit 1
fi
echo "dist/:"
find dist -type f | sort | sed 's/^/  /'
