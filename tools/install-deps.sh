#!/usr/bin/env bash
# Installs the Debian packages that Tavren needs, by purpose:
#   linux    building the Linux programs, `make run`, `make install` and `make deb`
#   windows  building the Windows programs and their installer (`make release`)
#   test     everything `make test` needs: both builds, and what the tests run and look with
# `tools/install-deps.sh linux` installs one set; with no argument, every set.
# Idempotent: installs only what is missing, and does nothing when all is there.
set -euo pipefail

linux=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libx11-dev libegl-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-mesa0
  libjpeg62-turbo-dev libpng-dev libxinerama-dev
  dpkg-dev file x11-utils
)
windows=(
  cmake ninja-build g++-mingw-w64-x86-64 nsis
)
test=(
  "${linux[@]}" "${windows[@]}"
  clang-format clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  wine wine64 icoutils
  xvfb xdotool imagemagick libxfixes-dev libxss-dev x11-xserver-utils libxml2-utils
  xserver-xorg-core xserver-xorg-video-dummy openbox
  xscreensaver xscreensaver-gl xfonts-base
  sox libsox-fmt-mp3 lame gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  fonts-ipafont-gothic
  weston lintian desktop-file-utils
  locales
)

sets=("$@")
[ ${#sets[@]} -gt 0 ] || sets=(test)
packages=()
for set in "${sets[@]}"; do
  case "$set" in
  linux) packages+=("${linux[@]}") ;;
  windows) packages+=("${windows[@]}") ;;
  test) packages+=("${test[@]}") ;;
  *)
    echo "usage: $0 [linux | windows | test]..." >&2
    exit 2
    ;;
  esac
done

missing=()
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
