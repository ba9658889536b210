#!/usr/bin/env bash
# Installs everything the program and its tests need on Debian 12 (as root,
# or through sudo). Safe to run again: it installs only what is missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  build-essential clang cmake ninja-build ccache pkg-config git lld
  qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev qt6-webengine-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core zlib1g-dev libdeflate-dev
  libmp3lame-dev libmpg123-dev
  libqscintilla2-qt6-dev qt6-multimedia-dev fonts-liberation2
  chromium xvfb xauth
)
# Node.js may come from elsewhere on a machine; Debian's packages only when
# there is none.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
fi

# The Node packages pinned by their lock files: the program's SWF player
# (copied into the program folder by the build) and the tests' player.
for folder in resources/player tests/player; do
  if [ -f "$root/$folder/package-lock.json" ] && [ ! -d "$root/$folder/node_modules" ]; then
    npm ci --prefix "$root/$folder" --no-audit --no-fund </dev/null
  fi
done
