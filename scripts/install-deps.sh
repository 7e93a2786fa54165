#!/usr/bin/env bash
# Installs every system package needed to build, run and test both programs.
# Safe to run again: apt-get skips what is already there.
#   --runtime-packages  prints, one a line, only what the installed programs
#                       need to run (the Debian package depends on exactly these)
set -euo pipefail

# What the installed programs need: the libraries they link, Qt's platform
# plugins, Qt's image readers beyond its own (WebP, for photos from phones),
# Qt's own Turkish texts, fontconfig and the fonts the programs
# substitute for the faces their windows name.
runtime_packages=(
  libc6 libgcc-s1 libstdc++6
  libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6dbus6
  qt6-qpa-plugins qt6-translations-l10n qt6-image-formats-plugins
  libsqlite3-0 libpq5 libssl3 libxcb1 libxcb-screensaver0 libxcb-dpms0
  fontconfig fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
)

if [ "${1:-}" = --runtime-packages ]; then
  printf '%s\n' "${runtime_packages[@]}"
  exit 0
fi

packages=(
  "${runtime_packages[@]}"
  build-essential cmake ninja-build pkgconf ccache
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  libgl-dev libxkbcommon-dev libxcb1-dev libxcb-screensaver0-dev libxcb-dpms0-dev
  sqlite3 libsqlite3-dev
  libpq-dev libssl-dev postgresql-15 postgresql-client-15
  clang libclang-rt-dev
  python3 python3-vobject python3-gi gir1.2-ebookcontacts-1.2
  xvfb xauth openbox trayer xdotool x11-utils x11-xserver-utils x11-apps imagemagick strace
  desktop-file-utils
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
