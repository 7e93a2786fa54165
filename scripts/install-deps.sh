#!/usr/bin/env bash
# Installs every system package needed to build, run and test both programs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkgconf ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6opengl6-dev
  libgl-dev libxkbcommon-dev
  sqlite3 libsqlite3-dev
  clang libclang-rt-dev
  xvfb xauth openbox trayer xdotool x11-utils x11-apps imagemagick
  fontconfig fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
  python3 python3-vobject
  qt6-translations-l10n
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Font substitutes for the faces the windows name (Tahoma, MS Sans Serif, Times New Roman).
fontconf=/etc/fonts/conf.d/60-shop-fonts.conf
here=$(cd "$(dirname "$0")" && pwd)
if ! cmp -s "$here/fontconfig/60-shop-fonts.conf" "$fontconf"; then
  $sudo install -m 644 "$here/fontconfig/60-shop-fonts.conf" "$fontconf"
  fc-cache -f >/dev/null
fi
