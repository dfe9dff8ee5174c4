#!/usr/bin/env bash
# Installs what the web build needs beyond the desktop's: Debian's emscripten, the
# browser for the tests, the font subsetter, the sources of Bullet and Dear ImGui
# (Debian source packages, unpacked under build-web/src) and puppeteer-core from npm.
# Usage: tools/web/install-deps.sh BUILD_DIR
set -euo pipefail
build=${1:?build dir}
packages=(emscripten chromium fonttools dpkg-dev xz-utils libstb-dev nlohmann-json3-dev libglm-dev
  fonts-dejavu-core cmake ninja-build python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "$(id -u)" -eq 0 ]; then sudo=""; elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then sudo="sudo"; else
  sudo="none"
fi
export DEBIAN_FRONTEND=noninteractive
apt_opts=(-o DPkg::Lock::Timeout=900)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$sudo" = none ]; then
    echo "halvaro: please install these Debian packages first:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "halvaro: installing ${missing[*]}"
  $sudo apt-get "${apt_opts[@]}" update -qq
  $sudo apt-get "${apt_opts[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source packages: a deb-src entry for the same mirror and suites as the binary ones.
src="$build/src"
mkdir -p "$src"
fetch_source() {  # package
  local pkg=$1
  if compgen -G "$src/$pkg-[0-9]*/" >/dev/null; then return; fi
  if [ -z "$(apt-get source --print-uris -qq "$pkg" 2>/dev/null)" ]; then  # no deb-src entry yet
    if [ "$sudo" = none ]; then
      echo "halvaro: add a deb-src entry to /etc/apt/sources.list.d and run apt-get update" >&2
      exit 1
    fi
    local list=/etc/apt/sources.list.d/halvaro-src.sources
    if [ ! -f "$list" ]; then
      echo "halvaro: adding a deb-src entry ($list)"
      sed -n '/^Types:/,/^$/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null |
        sed 's/^Types: deb$/Types: deb-src/' | $sudo tee "$list" >/dev/null
      [ -s "$list" ] || printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' | $sudo tee "$list" >/dev/null
      $sudo apt-get "${apt_opts[@]}" update -qq
    fi
  fi
  echo "halvaro: fetching the $pkg sources"
  (cd "$src" && apt-get source -qq "$pkg" >/dev/null 2>&1)
}
fetch_source bullet
fetch_source imgui

# puppeteer-core drives the browser tests (it downloads no browser: Debian's is used).
node_dir="$build/node"
if [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
  echo "halvaro: installing puppeteer-core"
  mkdir -p "$node_dir"
  npm install --silent --no-audit --no-fund --prefix "$node_dir" puppeteer-core@24.9.0 >/dev/null
fi
