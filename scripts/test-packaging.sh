#!/usr/bin/env bash
# Checks the packages scripts/package.sh made in dist/packages/, one
# "ok - " or "not ok - " line per check:
#   - the Debian package: lintian finds no errors; dpkg -i puts every format
#     the package holds where hosts find it (Ardour's VST 2.4 and VST 3
#     scanners, lv2ls, Qtractor's CLAP scanner), sprinz answers, and dpkg -r
#     leaves no file behind (needs root; the package is never left installed)
#   - the Linux archive's install.sh in a temporary HOME: install, install
#     again, --uninstall, and a newer installed version left alone; as root
#     also --system, into the system folders and out again
#   - the Windows archives: they unpack, and the sprinz.exe inside validates
#     the Sprinz.dll beside it under Wine (WINEPREFIX and DISPLAY as the
#     caller set them)
# Exits non-zero when a check failed.
set -uo pipefail
export LC_ALL=C
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD

version=$(sed -nE 's/^project\(Sprinz VERSION ([0-9]+\.[0-9]+\.[0-9]+).*/\1/p' CMakeLists.txt)
packages=$root/dist/packages
work=$root/build/test-packaging
rm -rf "$work"
mkdir -p "$work"

failures=0
ok() { echo "ok - $*"; }
not_ok() { echo "not ok - $*"; failures=$((failures + 1)); }
check() {  # NAME COMMAND...: ok when the command succeeds
  local name=$1
  shift
  if "$@" >"$work/last.log" 2>&1; then ok "$name"; else not_ok "$name"; sed 's/^/    /' "$work/last.log" | tail -n 20; fi
}

# What dist/ holds, so that each format is checked once it is built.
has() { [[ -e $root/dist/$1 ]]; }

# tree_state DIR: every path below DIR with its type, mode and contents'
# checksum, one a line, sorted.
tree_state() {
  (cd "$1" && find . -mindepth 1 -printf '%p %y %m\n' | sort | while read -r p y m; do
    if [[ $y == f ]]; then echo "$p $y $m $(md5sum <"$p" | cut -c1-32)"; else echo "$p $y $m"; fi
  done)
}

# The Linux archive, unpacked: the package checks use its install.sh too.
tarball=$packages/sprinz-$version-linux-x86_64.tar.gz
archive=$work/archive
mkdir -p "$archive"
tar -xzf "$tarball" -C "$archive"
kit=$archive/sprinz-$version-linux-x86_64

# --- Debian package -----------------------------------------------------------
deb=$packages/sprinz_${version}_amd64.deb
system_state() { find /usr /etc /opt -xdev 2>/dev/null | sort; }
installed_by_us=0
remove_package() {
  [[ $installed_by_us -eq 1 ]] && dpkg --purge sprinz >/dev/null 2>&1
  installed_by_us=0
}
trap remove_package EXIT

check "deb: lintian reports no errors" lintian --fail-on error "$deb"
arm_deb=$packages/sprinz_${version}_arm64.deb
if [[ -f $arm_deb ]]; then
  check "deb arm64: lintian reports no errors" lintian --fail-on error "$arm_deb"
fi

# Each scanner's output goes to the log; the check looks for Sprinz in it.
scan_vst2() {
  HOME=$work/scan-home LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst-scanner -f -v \
    /usr/lib/vst/Sprinz.so >"$work/scan.log" 2>&1
  cat "$work/scan.log"
  grep -q "Found Plugin: .* Sprinz$" "$work/scan.log"
}
scan_vst3() {
  HOME=$work/scan-home LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f -v \
    /usr/lib/vst3/Sprinz.vst3 >"$work/scan.log" 2>&1
  cat "$work/scan.log"
  grep -q '<VST3Info .*name="Sprinz"' "$work/scan.log"
}
scan_lv2() {
  env -u LV2_PATH HOME=$work/scan-home lv2ls -n >"$work/scan.log" 2>&1
  cat "$work/scan.log"
  grep -qx Sprinz "$work/scan.log"
}
scan_clap() {
  printf 'CLAP:/usr/lib/clap/Sprinz.clap\n' | /usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan \
    >"$work/scan.log" 2>&1
  cat "$work/scan.log"
  grep -q '^CLAP|Sprinz|' "$work/scan.log"
}
same_info() {  # the stripped plug-in tells what the built one tells
  diff <(/usr/bin/sprinz info --plugin /usr/lib/vst/Sprinz.so | grep -v '^plugin ') \
    <("$root/dist/linux-x86_64/sprinz" info --plugin "$root/dist/linux-x86_64/Sprinz.so" | grep -v '^plugin ')
}
package_files_gone() {
  local f left=0
  while IFS= read -r f; do
    [[ -e $f && ! -d $f ]] && { echo "left behind: $f"; left=1; }
  done <"$work/deb-files"
  return $left
}

if [[ $(id -u) -ne 0 ]]; then
  ok "deb: install and remove # skip: needs root"
elif dpkg-query -W -f='${db:Status-Abbrev}' sprinz 2>/dev/null | grep -q '^i'; then
  not_ok "deb: sprinz is installed on this machine already; remove it first (dpkg --purge sprinz)"
else
  system_state >"$work/system-before"
  mkdir -p "$work/scan-home"
  # A Sprinz already in a system folder would pass the scans below, and
  # dpkg -i would write over it unasked.
  not_there() {
    local f found=0
    while read -r f; do
      [[ -e $f && ! -d $f ]] && { echo "already there: $f"; found=1; }
    done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|')
    return $found
  }
  check "deb: none of the package's files is on this machine before dpkg -i" not_there
  if dpkg -i "$deb" >"$work/dpkg-install.log" 2>&1; then
    installed_by_us=1
    ok "deb: dpkg -i"
    dpkg -L sprinz >"$work/deb-files"
    check "deb: sprinz --version says $version" bash -c "[[ \"\$(/usr/bin/sprinz --version)\" == 'sprinz $version' ]]"
    check "deb: the manual page reads without warnings" bash -c \
      "man --warnings -l /usr/share/man/man1/sprinz.1.gz 2>&1 >/dev/null | (! grep .)"
    check "deb: the presets load" /usr/bin/sprinz preset show /usr/share/sprinz/presets/Sprinz.fxb
    refuses_beside_package() {
      if "$kit/install.sh" --system; then echo "installed beside the package"; return 1; fi
      [[ ! -e /usr/local/share/sprinz ]]
    }
    check "install.sh --system: refuses while the package is installed" refuses_beside_package
    if has linux-x86_64/Sprinz.so; then
      check "deb: the installed VST 2.4 plug-in answers as the built one" same_info
      check "deb: Ardour's VST 2.4 scanner finds Sprinz in /usr/lib/vst" scan_vst2
    fi
    if has linux-x86_64/Sprinz.vst3; then
      check "deb: Ardour's VST 3 scanner finds Sprinz in /usr/lib/vst3" scan_vst3
    fi
    if has linux-x86_64/Sprinz.lv2; then
      check "deb: lv2ls finds Sprinz in /usr/lib/lv2" scan_lv2
    fi
    if has linux-x86_64/Sprinz.clap; then
      check "deb: Qtractor's scanner finds the CLAP plug-in in /usr/lib/clap" scan_clap
    fi
    if dpkg -r sprinz >"$work/dpkg-remove.log" 2>&1; then
      ok "deb: dpkg -r"
      check "deb: no file of the package is left after dpkg -r" package_files_gone
      dpkg --purge sprinz >/dev/null 2>&1
      installed_by_us=0
      check "deb: /usr, /etc and /opt are as before" diff "$work/system-before" <(system_state)
    else
      not_ok "deb: dpkg -r"
      sed 's/^/    /' "$work/dpkg-remove.log"
    fi
  else
    not_ok "deb: dpkg -i"
    sed 's/^/    /' "$work/dpkg-install.log"
    dpkg --purge sprinz >/dev/null 2>&1
  fi
fi
remove_package

# install.sh for everyone, as root: in the system folders and out again.
system_install() {
  [[ ! -e /usr/local/share/sprinz ]] || { echo "/usr/local/share/sprinz is there already"; return 1; }
  system_state >"$work/system-before"
  "$kit/install.sh" --system || return 1
  local f
  for f in /usr/local/lib/vst/Sprinz.so /usr/local/bin/sprinz /usr/local/share/sprinz/presets/Sprinz.fxb; do
    [[ -f $f ]] || { echo "not installed: $f"; return 1; }
  done
  if [[ -d $kit/lv2/Sprinz.lv2 ]]; then [[ -d /usr/local/lib/lv2/Sprinz.lv2 ]] || return 1; fi
  if [[ -f $kit/clap/Sprinz.clap ]]; then [[ -f /usr/lib/clap/Sprinz.clap ]] || return 1; fi
  if [[ -d $kit/vst3/Sprinz.vst3 ]]; then [[ -d /usr/local/lib/vst3/Sprinz.vst3 ]] || return 1; fi
  [[ "$(/usr/local/bin/sprinz --version)" == "sprinz $version" ]] || return 1
  "$kit/install.sh" --system --uninstall || return 1
  diff "$work/system-before" <(system_state)
}
if [[ $(id -u) -eq 0 ]] && ! dpkg-query -W -f='${db:Status-Abbrev}' sprinz 2>/dev/null | grep -q '^i'; then
  check "install.sh --system: installs into the system folders, and --uninstall leaves them as they were" \
    system_install
  # Never leave it behind, whatever failed.
  [[ -f /usr/local/share/sprinz/installed ]] && "$kit/install.sh" --system --uninstall >/dev/null
else
  ok "install.sh --system # skip: needs root and no Sprinz package installed"
fi

# --- Linux archive ------------------------------------------------------------

archive_complete() {
  local f
  for f in vst/Sprinz.so lv2/Sprinz.lv2 clap/Sprinz.clap vst3/Sprinz.vst3; do
    has "linux-x86_64/$(basename "$f")" && { [[ -e $kit/$f ]] || { echo "missing $f"; return 1; }; }
  done
  [[ -x $kit/bin/sprinz && -x $kit/install.sh && -f $kit/presets/Sprinz.fxb ]]
  [[ "$("$kit/bin/sprinz" --version)" == "sprinz $version" ]]
}
check "archive: holds every format built, sprinz $version, the presets and install.sh" archive_complete

# A home with things of its own beside where Sprinz goes.
fresh_home() {
  rm -rf "$work/home"
  mkdir -p "$work/home/.vst" "$work/home/.local/share/other"
  echo other >"$work/home/.vst/Other.so"
  echo notes >"$work/home/.local/share/other/notes.txt"
}
installer() { env -u XDG_DATA_HOME HOME=$work/home PATH=/usr/bin:/bin "$@"; }

installs_and_uninstalls() {
  fresh_home
  tree_state "$work/home" >"$work/home-before"
  installer "$kit/install.sh" | tee "$work/install.log" || return 1
  local f
  for f in .vst/Sprinz.so .local/bin/sprinz .local/share/sprinz/presets/Sprinz.fxb; do
    [[ -f $work/home/$f ]] || { echo "not installed: ~/$f"; return 1; }
    grep -qF "~/$(dirname "$f")" "$work/install.log" || { echo "not named in the output: ~/$f"; return 1; }
  done
  if [[ -d $kit/lv2/Sprinz.lv2 ]]; then [[ -d $work/home/.lv2/Sprinz.lv2 ]] || return 1; fi
  if [[ -f $kit/clap/Sprinz.clap ]]; then [[ -f $work/home/.clap/Sprinz.clap ]] || return 1; fi
  if [[ -d $kit/vst3/Sprinz.vst3 ]]; then [[ -d $work/home/.vst3/Sprinz.vst3 ]] || return 1; fi
  [[ "$(installer "$work/home/.local/bin/sprinz" --version)" == "sprinz $version" ]] || return 1
  installer "$kit/install.sh" --uninstall || return 1
  diff "$work/home-before" <(tree_state "$work/home")
}
check "install.sh: installs into HOME, and --uninstall leaves HOME as it was" installs_and_uninstalls

installs_twice() {
  fresh_home
  tree_state "$work/home" >"$work/home-before"
  installer "$kit/install.sh" >/dev/null || return 1
  tree_state "$work/home" >"$work/home-once"
  installer "$kit/install.sh" || return 1
  diff "$work/home-once" <(tree_state "$work/home") || return 1
  # Each path once in the list.
  [[ -z "$(sort "$work/home/.local/share/sprinz/installed" | uniq -d)" ]] || return 1
  installer "$kit/install.sh" --uninstall >/dev/null || return 1
  diff "$work/home-before" <(tree_state "$work/home")
}
check "install.sh: a second install over the first is the same, and uninstalls as cleanly" installs_twice

# The same archive as another version.
as_version() {  # VERSION: prints the folder of the copy
  local copy=$work/kit-$1
  rm -rf "$copy"
  cp -a "$kit" "$copy"
  sed -i "s/^version=.*/version=$1/" "$copy/install.sh"
  echo "$copy"
}
keeps_newer() {
  fresh_home
  tree_state "$work/home" >"$work/home-before"
  local newer older
  newer=$(as_version 99.0.0)
  older=$(as_version 0.1.0)
  installer "$newer/install.sh" >/dev/null || return 1
  tree_state "$work/home" >"$work/home-newer"
  if installer "$kit/install.sh" 2>"$work/refusal.log"; then echo "installed over a newer version"; return 1; fi
  grep -q "99.0.0 is installed" "$work/refusal.log" || return 1
  diff "$work/home-newer" <(tree_state "$work/home") || return 1
  installer "$kit/install.sh" --force >/dev/null || return 1
  grep -qx "version $version" "$work/home/.local/share/sprinz/installed" || return 1
  # An older one is simply replaced.
  installer "$kit/install.sh" --uninstall >/dev/null || return 1
  installer "$older/install.sh" >/dev/null || return 1
  installer "$kit/install.sh" >/dev/null || return 1
  grep -qx "version $version" "$work/home/.local/share/sprinz/installed" || return 1
  installer "$kit/install.sh" --uninstall >/dev/null || return 1
  diff "$work/home-before" <(tree_state "$work/home")
}
check "install.sh: leaves a newer version alone unless --force, replaces an older one" keeps_newer

uninstall_nothing() {
  fresh_home
  tree_state "$work/home" >"$work/home-before"
  installer "$kit/install.sh" --uninstall || return 1
  diff "$work/home-before" <(tree_state "$work/home")
}
check "install.sh: --uninstall with nothing installed changes nothing" uninstall_nothing

# --- Windows archives ---------------------------------------------------------
for arch in x64 x86; do
  name=sprinz-$version-windows-$arch
  zip=$packages/$name.zip
  dir=$work/$name
  unpacks() {
    unzip -q "$zip" -d "$work" || return 1
    local f
    for f in Sprinz.dll sprinz.exe presets/Sprinz.fxb presets/Devilish.fxp README.txt; do
      [[ -f $dir/$f ]] || { echo "missing $f"; return 1; }
    done
    if has "windows-$arch/Sprinz.clap"; then [[ -f $dir/Sprinz.clap ]] || { echo "missing Sprinz.clap"; return 1; }; fi
    if has windows-vst3/Sprinz.vst3; then [[ -d $dir/Sprinz.vst3 ]] || { echo "missing Sprinz.vst3"; return 1; }; fi
    # Windows line ends, and the folders named.
    grep -q $'\r$' "$dir/README.txt" && grep -q 'VSTPlugins' "$dir/README.txt"
  }
  check "windows-$arch: $name.zip unpacks with every format built" unpacks
  if command -v wine >/dev/null && [[ -n ${DISPLAY:-} ]]; then
    validates() { (cd "$dir" && wine sprinz.exe validate --plugin Sprinz.dll --seconds 1); }
    check "windows-$arch: the archive's sprinz.exe validates its Sprinz.dll under Wine" validates
  else
    not_ok "windows-$arch: validate under Wine: no wine or no DISPLAY"
  fi
done

[[ $failures -eq 0 ]]
