#!/usr/bin/env bash
# Installs the Debian packages Sprinz needs that are missing.
#   scripts/deps.sh build   compilers, CMake, libraries (enough for build.sh)
#   scripts/deps.sh test    also Wine (32- and 64-bit), Xvfb, Google Benchmark, clang (fuzzing)
# Does nothing, and needs no root, when everything is there already.
set -euo pipefail

what=${1:-build}
packages=(
  cmake ninja-build g++ pkg-config binutils
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
  binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  libsndfile1-dev libgtest-dev googletest
  libfreetype-dev libfontconfig-dev fonts-liberation fonts-dejavu-core libpng-dev
  libxcb1-dev libxcb-xtest0-dev
  lv2-dev liblilv-dev dpf-source
  dpkg-dev zip sox
  g++-aarch64-linux-gnu qemu-user
  libsndfile1-dev:arm64 libfreetype-dev:arm64 libfontconfig-dev:arm64 libpng-dev:arm64
  libxcb1-dev:arm64 libxcb-xtest0-dev:arm64 lv2-dev:arm64
)
case "$what" in
  build) ;;
  test) packages+=(wine wine64 wine32:i386 xvfb xauth libbenchmark-dev clang libclang-rt-14-dev
                   sordi lilv-utils jalv jackd2 ardour qtractor python3
                   xdotool x11-utils imagemagick lintian unzip) ;;
  *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac

installed() {
  [[ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null)" == ii* ]]
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null; then
    sudo=(sudo)
  else
    echo "error: missing packages (${missing[*]}); run this as root" >&2
    exit 1
  fi
fi

# wine32 comes from the i386 half of the archive.
if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
# The ARM64 build's libraries come from the arm64 half.
if [[ " ${missing[*]} " == *":arm64 "* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${sudo[@]}" dpkg --add-architecture arm64
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q "${missing[@]}" </dev/null
