#!/usr/bin/env bash
# Installs the Debian 12 packages the game builds, tests and runs with.
# As root (or with sudo) it runs apt-get; otherwise it prints what is missing.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config libbullet-dev libglfw3-dev libegl-dev
  libgles-dev libimgui-dev libstb-dev libopenal-dev nlohmann-json3-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth fonts-dejavu-core
  libegl-mesa0 libgl1-mesa-dri xdg-utils xdotool
  clang libclang-rt-14-dev python3)  # clang: the sanitizer tree and the fuzz targets
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "halvaro: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=""; elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then sudo="sudo"; else
  echo "halvaro: please install these Debian packages first:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=900 update -qq
$sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
