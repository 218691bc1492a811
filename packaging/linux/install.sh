#!/usr/bin/env bash
# Installs Sprinz from this folder for the current user (or, with --system,
# for everyone), and removes it again with --uninstall. Run ./install.sh --help.
set -euo pipefail
umask 022

version=@VERSION@
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

usage() {
  cat <<USAGE
usage: ./install.sh [--system] [--force]
       ./install.sh [--system] --uninstall

Copies Sprinz $version into the folders plug-in hosts scan:
  for you (default)   ~/.vst, ~/.lv2, ~/.clap, ~/.vst3, ~/.local/bin,
                      presets in ~/.local/share/sprinz/presets
  --system (as root)  /usr/local/lib/vst, /usr/local/lib/lv2, /usr/lib/clap,
                      /usr/local/lib/vst3, /usr/local/bin,
                      presets in /usr/local/share/sprinz/presets
It lists what it put where and keeps that list, so --uninstall removes
exactly those files (and the folders it made). A newer installed version is
left alone unless --force is given; an older or the same one is replaced.
USAGE
}

system=0 force=0 uninstall=0
for arg in "$@"; do
  case $arg in
    --system) system=1 ;;
    --force) force=1 ;;
    --uninstall) uninstall=1 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "install.sh: unknown option '$arg'" >&2; usage >&2; exit 2 ;;
  esac
done

if [[ $system -eq 1 ]]; then
  vst=/usr/local/lib/vst lv2=/usr/local/lib/lv2 clap=/usr/lib/clap vst3=/usr/local/lib/vst3
  bin=/usr/local/bin data=/usr/local/share/sprinz
  if [[ $(id -u) -ne 0 ]]; then
    echo "install.sh: --system writes to /usr/local and /usr/lib/clap; run it as root" >&2
    exit 1
  fi
  if [[ $uninstall -eq 0 ]] &&
      [[ "$(dpkg-query -W -f='${db:Status-Abbrev}' sprinz 2>/dev/null)" == ii* ]]; then
    echo "install.sh: the Debian package sprinz is installed; remove it first (apt remove sprinz)" >&2
    exit 1
  fi
else
  [[ -n ${HOME:-} && -d $HOME ]] || { echo "install.sh: no home folder (HOME)" >&2; exit 1; }
  vst=$HOME/.vst lv2=$HOME/.lv2 clap=$HOME/.clap vst3=$HOME/.vst3
  bin=$HOME/.local/bin data=${XDG_DATA_HOME:-$HOME/.local/share}/sprinz
fi
manifest=$data/installed
roots=("$vst" "$lv2" "$clap" "$vst3" "$bin" "$data")

# Shown with ~ for the home folder.
show() { local p=$1; [[ -n ${HOME:-} && $p == "$HOME"/* ]] && p="~${p#"$HOME"}"; printf '%s' "$p"; }

# newer A B: A is a later version than B.
newer() { [[ $1 != "$2" && "$(printf '%s\n%s\n' "$1" "$2" | sort -V | tail -n 1)" == "$1" ]]; }

# Only paths below the folders this script writes to are ever removed.
ours() {
  local root
  for root in "${roots[@]}"; do [[ $1 == "$root" || $1 == "$root"/* ]] && return 0; done
  # Folders made above a root (~/.local, say) were recorded as made by us.
  for root in "${roots[@]}"; do [[ $root == "$1"/* ]] && return 0; done
  return 1
}

# remove_installed [quiet]: removes what the manifest lists, then the folders
# it made, deepest first, where they are empty.
remove_installed() {
  local quiet=${1:-} kind path dirs=()
  while read -r kind path; do
    case $kind in
      file)
        if ours "$path" && [[ -f $path || -L $path ]]; then
          rm -f -- "$path"
          [[ -z $quiet ]] && echo "removed $(show "$path")"
        fi ;;
      dir) dirs+=("$path") ;;
    esac
  done <"$manifest"
  rm -f -- "$manifest"
  local i
  for ((i = ${#dirs[@]} - 1; i >= 0; i--)); do
    ours "${dirs[i]}" && rmdir -- "${dirs[i]}" 2>/dev/null || true
  done
}

installed_version() {
  if [[ -f $manifest ]]; then
    sed -n 's/^version //p' "$manifest" | head -n 1
  elif [[ -x $bin/sprinz ]]; then
    "$bin/sprinz" --version 2>/dev/null | sed -n 's/^sprinz //p' | head -n 1
  fi
}

if [[ $uninstall -eq 1 ]]; then
  if [[ ! -f $manifest ]]; then
    echo "Sprinz was not installed here by install.sh (no $(show "$manifest")); nothing removed."
    exit 0
  fi
  echo "Removing Sprinz $(installed_version)"
  remove_installed
  exit 0
fi

old=$(installed_version)
if [[ -n $old ]] && newer "$old" "$version"; then
  if [[ $force -eq 0 ]]; then
    echo "install.sh: Sprinz $old is installed, newer than this $version; --force installs $version over it" >&2
    exit 1
  fi
fi
if [[ -f $manifest ]]; then
  echo "Replacing the installed Sprinz $old"
  remove_installed quiet
fi

# From here on every folder made and file written goes into the list at
# once, so even an install that breaks off can be removed.
made_dirs=()
make_dir() {  # makes a folder and each missing one above it
  local dir=$1 missing=()
  while [[ ! -d $dir ]]; do missing=("$dir" "${missing[@]}"); dir=$(dirname "$dir"); done
  for dir in "${missing[@]}"; do
    mkdir -- "$dir"
    if [[ -f $manifest ]]; then echo "dir $dir" >>"$manifest"; else made_dirs+=("$dir"); fi
  done
}
put_file() {  # source destination mode
  make_dir "$(dirname "$2")"
  echo "file $2" >>"$manifest"
  rm -f -- "$2"
  cp -- "$1" "$2"
  chmod "$3" "$2"
}
put_tree() {  # copies a bundle folder, replacing one of the same name
  local src=$1 dst=$2 f
  if [[ -e $dst ]]; then
    echo "  (replacing $(show "$dst"), which install.sh had not recorded)"
    rm -rf -- "$dst"
  fi
  make_dir "$dst"
  while IFS= read -r -d '' f; do
    f=${f#"$src"/}
    if [[ -d $src/$f ]]; then make_dir "$dst/$f"
    elif [[ -x $src/$f ]]; then put_file "$src/$f" "$dst/$f" 755
    else put_file "$src/$f" "$dst/$f" 644; fi
  done < <(find "$src" -mindepth 1 -print0 | sort -z)
}
say() { printf '  %-18s -> %s\n' "$1" "$(show "$2")"; }

echo "Installing Sprinz $version"
make_dir "$data"
{
  echo "version $version"
  for d in "${made_dirs[@]}"; do echo "dir $d"; done
} >"$manifest"
if [[ -f $here/vst/Sprinz.so ]]; then
  put_file "$here/vst/Sprinz.so" "$vst/Sprinz.so" 644; say "VST 2.4 plug-in" "$vst/Sprinz.so"
fi
if [[ -d $here/lv2/Sprinz.lv2 ]]; then
  put_tree "$here/lv2/Sprinz.lv2" "$lv2/Sprinz.lv2"; say "LV2 bundle" "$lv2/Sprinz.lv2/"
fi
if [[ -f $here/clap/Sprinz.clap ]]; then
  put_file "$here/clap/Sprinz.clap" "$clap/Sprinz.clap" 644; say "CLAP plug-in" "$clap/Sprinz.clap"
fi
if [[ -d $here/vst3/Sprinz.vst3 ]]; then
  put_tree "$here/vst3/Sprinz.vst3" "$vst3/Sprinz.vst3"; say "VST 3 bundle" "$vst3/Sprinz.vst3/"
fi
put_file "$here/bin/sprinz" "$bin/sprinz" 755; say "sprinz tool" "$bin/sprinz"
for f in "$here"/presets/*; do put_file "$f" "$data/presets/$(basename "$f")" 644; done
say "presets" "$data/presets/"

again=./install.sh
[[ $system -eq 1 ]] && again+=" --system"
echo "The list of installed files is $(show "$manifest"); '$again --uninstall' removes them."
if [[ $system -eq 0 && ":$PATH:" != *":$bin:"* ]]; then
  echo "Note: $(show "$bin") is not on your PATH; add it to run sprinz by name."
fi
echo "Rescan plug-ins in your host to find Sprinz."
