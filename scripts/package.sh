#!/usr/bin/env bash
# Packs what scripts/build.sh left in dist/ into what users install, in
# dist/packages/: the Debian package, the Linux archive and the Windows
# archives, each with every plug-in format found in dist/. What is taken
# from where, and where it goes, is in packaging/README.md.
set -euo pipefail
export LC_ALL=C
umask 022
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD

fail() { echo "package.sh: $*" >&2; exit 1; }

version=$(sed -nE 's/^project\(Sprinz VERSION ([0-9]+\.[0-9]+\.[0-9]+).*/\1/p' CMakeLists.txt)
[[ -n $version ]] || fail "no project(Sprinz VERSION ...) in CMakeLists.txt"
changelog=packaging/debian/changelog
[[ "$(dpkg-parsechangelog -l $changelog -S Version)" == "$version" ]] ||
  fail "$changelog does not start with version $version; add an entry for it"
built=$(dist/linux-x86_64/sprinz --version)
[[ $built == "sprinz $version" ]] || fail "dist/linux-x86_64/sprinz says '$built', the project is $version"
# Files get the date of the latest changelog entry, so the same sources give
# the same packages.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l $changelog -S Timestamp)
export SOURCE_DATE_EPOCH
maintainer=$(dpkg-parsechangelog -l $changelog -S Maintainer)

out=dist/packages
work=build/package
rm -rf "$out" "$work"
mkdir -p "$out" "$work"

# fill_template FILE FORMAT... [-- SED-EXPRESSION...]: the template with its
# lines marked "[FORMAT] " kept for the formats given and dropped for the
# others (the marker and the column it takes become two spaces), the sed
# expressions applied, and the rule under the title as long as the title.
fill_template() {
  local file=$1 line present=" " seds=()
  shift
  while [[ $# -gt 0 && $1 != -- ]]; do present+="$1 "; shift; done
  [[ $# -gt 0 ]] && shift
  for line in "$@"; do seds+=(-e "$line"); done
  while IFS= read -r line; do
    if [[ $line =~ ^\[([a-z0-9]+)\] ]]; then
      [[ $present == *" ${BASH_REMATCH[1]} "* ]] || continue
      line="  ${line:7}"
    fi
    printf '%s\n' "$line"
  done <"$file" | sed "${seds[@]}" | awk 'NR == 1 {n = length($0)} NR == 2 && /^=+$/ {$0 = sprintf("%*s", n, ""); gsub(/ /, "=")} {print}'
}

# linux_formats DIR: the formats the Linux build in DIR holds.
linux_formats() {
  local dir=$1 list=()
  [[ -f $dir/Sprinz.so ]] && list+=(vst)
  [[ -d $dir/Sprinz.lv2 ]] && list+=(lv2)
  [[ -f $dir/Sprinz.clap ]] && list+=(clap)
  [[ -d $dir/Sprinz.vst3 ]] && list+=(vst3)
  echo "${list[*]}"
}

# format_names FORMAT...: "an LV2 bundle, a CLAP plug-in and ..." for the
# package description.
format_names() {
  local names=() f text
  for f in "$@"; do
    case $f in
      lv2) names+=("an LV2 bundle") ;;
      clap) names+=("a CLAP plug-in") ;;
      vst3) names+=("a VST 3 bundle") ;;
      vst) names+=("a VST 2.4 plug-in") ;;
    esac
  done
  text=${names[0]}
  for ((i = 1; i < ${#names[@]}; i++)); do
    if ((i == ${#names[@]} - 1)); then text+=" and ${names[i]}"; else text+=", ${names[i]}"; fi
  done
  echo "$text"
}

# copy_tree SRC DST: a bundle folder with plain modes (folders and programs
# 755, other files 644).
copy_tree() {
  mkdir -p "$(dirname "$2")"
  cp -R "$1" "$2"
  find "$2" -type d -exec chmod 755 {} +
  find "$2" -type f -exec chmod 644 {} +
}

# Every file of a staged tree gets the release date.
settle_dates() { find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +; }

# The manual page, from the help of the sprinz that runs here.
date=$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%d)
bash packaging/make-manpage.sh dist/linux-x86_64/sprinz "$version" "$date" "$work/sprinz.1"

# --- Debian package -------------------------------------------------------
# deb DIST-DIR DEBIAN-ARCH STRIP
deb() {
  local dir=$1 arch=$2 strip=$3 stage=$work/deb-$2 formats tmp depends
  read -ra formats <<<"$(linux_formats "$dir")"
  [[ ${#formats[@]} -gt 0 && -f $dir/sprinz ]] || fail "$dir has no plug-in or no sprinz"
  mkdir -p "$stage/DEBIAN"
  if [[ -f $dir/Sprinz.so ]]; then
    install -D -m 644 "$dir/Sprinz.so" "$stage/usr/lib/vst/Sprinz.so"
  fi
  [[ -d $dir/Sprinz.lv2 ]] && copy_tree "$dir/Sprinz.lv2" "$stage/usr/lib/lv2/Sprinz.lv2"
  [[ -f $dir/Sprinz.clap ]] && install -D -m 644 "$dir/Sprinz.clap" "$stage/usr/lib/clap/Sprinz.clap"
  [[ -d $dir/Sprinz.vst3 ]] && copy_tree "$dir/Sprinz.vst3" "$stage/usr/lib/vst3/Sprinz.vst3"
  install -D -m 755 "$dir/sprinz" "$stage/usr/bin/sprinz"
  install -d "$stage/usr/share/sprinz/presets"
  install -m 644 dist/presets/* "$stage/usr/share/sprinz/presets/"
  install -D -m 644 packaging/debian/copyright "$stage/usr/share/doc/sprinz/copyright"
  gzip -9n <"$changelog" >"$stage/usr/share/doc/sprinz/changelog.gz"
  install -d "$stage/usr/share/man/man1"
  gzip -9n <"$work/sprinz.1" >"$stage/usr/share/man/man1/sprinz.1.gz"
  chmod 644 "$stage/usr/share/doc/sprinz/changelog.gz" "$stage/usr/share/man/man1/sprinz.1.gz"

  # Debian ships binaries without their symbol tables; the plug-ins keep the
  # dynamic symbols hosts look up.
  local elf
  while IFS= read -r -d '' elf; do
    if readelf -h "$elf" >/dev/null 2>&1; then
      "$strip" --strip-unneeded --remove-section=.comment --remove-section=.note "$elf"
    fi
  done < <(find "$stage/usr" -type f \( -name '*.so' -o -name '*.clap' -o -path '*/usr/bin/*' \) -print0)

  # Depends: the libraries the binaries need, as dpkg-shlibdeps finds them.
  tmp=$work/shlibdeps-$arch
  mkdir -p "$tmp/debian"
  printf 'Source: sprinz\n\nPackage: sprinz\nArchitecture: any\n' >"$tmp/debian/control"
  local bins=()
  while IFS= read -r -d '' elf; do
    readelf -h "$elf" >/dev/null 2>&1 && bins+=("$root/$elf")
  done < <(find "$stage/usr" -type f -print0 | sort -z)
  depends=$(cd "$tmp" && DEB_HOST_ARCH=$arch dpkg-shlibdeps -O "${bins[@]}" 2>"$root/$tmp/warnings" |
    sed -n 's/^shlibs:Depends=//p') || { cat "$tmp/warnings" >&2; fail "dpkg-shlibdeps failed for $arch"; }
  [[ -n $depends ]] || { cat "$tmp/warnings" >&2; fail "dpkg-shlibdeps found no dependencies for $arch"; }

  settle_dates "$stage"
  (cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
  chmod 644 "$stage/DEBIAN/md5sums"
  local size
  size=$(du -sk --apparent-size "$stage/usr" | cut -f1)
  # The paragraph naming the formats, wrapped as a description line must be.
  local installs
  installs=$(echo "This package installs Sprinz as $(format_names "${formats[@]}") into the folders" \
    "hosts scan, the sprinz command-line host (render audio files through the effect, write and" \
    "inspect preset files, validate plug-ins) and the factory presets as .fxp and .fxb files." |
    fold -s -w 76 | sed -e 's/ *$//' -e 's/^/ /')
  sed -e "s|@VERSION@|$version|" -e "s|@ARCH@|$arch|" -e "s|@MAINTAINER@|$maintainer|" \
    -e "s|@SIZE@|$size|" -e "s|@DEPENDS@|$depends|" packaging/debian/control.in |
    awk -v text="$installs" '$0 == "@INSTALLS@" {print text; next} {print}' >"$stage/DEBIAN/control"
  dpkg-deb --root-owner-group -Zxz --build "$stage" "$out/sprinz_${version}_$arch.deb" >/dev/null
  echo "$out/sprinz_${version}_$arch.deb: ${formats[*]} and sprinz; Depends: $depends"
}

# --- Linux archive ----------------------------------------------------------
# tarball DIST-DIR ARCH-NAME
tarball() {
  local dir=$1 arch=$2 name=sprinz-$version-linux-$2 formats
  local stage=$work/$name
  read -ra formats <<<"$(linux_formats "$dir")"
  mkdir -p "$stage/bin" "$stage/presets"
  [[ -f $dir/Sprinz.so ]] && install -D -m 644 "$dir/Sprinz.so" "$stage/vst/Sprinz.so"
  [[ -d $dir/Sprinz.lv2 ]] && copy_tree "$dir/Sprinz.lv2" "$stage/lv2/Sprinz.lv2"
  [[ -f $dir/Sprinz.clap ]] && install -D -m 644 "$dir/Sprinz.clap" "$stage/clap/Sprinz.clap"
  [[ -d $dir/Sprinz.vst3 ]] && copy_tree "$dir/Sprinz.vst3" "$stage/vst3/Sprinz.vst3"
  install -m 755 "$dir/sprinz" "$stage/bin/sprinz"
  install -m 644 dist/presets/* "$stage/presets/"
  sed "s/@VERSION@/$version/" packaging/linux/install.sh >"$stage/install.sh"
  chmod 755 "$stage/install.sh"
  fill_template packaging/linux/README.txt "${formats[@]}" -- "s/@VERSION@/$version/" "s/@ARCH@/$arch/" \
    >"$stage/README.txt"
  settle_dates "$stage"
  tar -C "$work" --sort=name --owner=0 --group=0 --numeric-owner -cf - "$name" |
    gzip -9n >"$out/$name.tar.gz"
  echo "$out/$name.tar.gz: ${formats[*]}, sprinz and install.sh"
}

# --- Windows archives -------------------------------------------------------
# winzip ARCH BITS OTHER-ARCH
winzip() {
  local arch=$1 bits=$2 other=$3 name=sprinz-$version-windows-$1 formats=(vst)
  local stage=$work/$name dir=dist/windows-$1
  mkdir -p "$stage/presets"
  install -m 644 "$dir/Sprinz.dll" "$dir/sprinz.exe" "$stage/"
  if [[ -f $dir/Sprinz.clap ]]; then
    install -m 644 "$dir/Sprinz.clap" "$stage/"
    formats+=(clap)
  fi
  if [[ -d dist/windows-vst3/Sprinz.vst3 ]]; then
    copy_tree dist/windows-vst3/Sprinz.vst3 "$stage/Sprinz.vst3"
    formats+=(vst3)
  fi
  install -m 644 dist/presets/* "$stage/presets/"
  fill_template packaging/windows/README.txt "${formats[@]}" -- "s/@VERSION@/$version/" "s/@BITS@/$bits/g" \
    "s/@OTHER@/sprinz-$version-windows-$other.zip/" | sed 's/$/\r/' >"$stage/README.txt"
  settle_dates "$stage"
  (cd "$work" && find "$name" -print0 | sort -z | xargs -0 zip -q -X -D "$root/$out/$name.zip")
  echo "$out/$name.zip: ${formats[*]} and sprinz.exe"
}

deb dist/linux-x86_64 amd64 strip
tarball dist/linux-x86_64 x86_64
if [[ -d dist/linux-aarch64 ]]; then
  deb dist/linux-aarch64 arm64 aarch64-linux-gnu-strip
  tarball dist/linux-aarch64 aarch64
fi
winzip x64 64 x86
winzip x86 32 x64
