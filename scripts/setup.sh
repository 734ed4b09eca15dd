#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: packages already present are not touched and apt is not asked.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang
  libsqlite3-dev libhidapi-dev libminizip-dev zlib1g-dev libpugixml-dev
  libcurl4-openssl-dev libsodium-dev libudev-dev libxi-dev libx11-dev
  qt6-base-dev libgl-dev libxkbcommon-dev fonts-open-sans
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-apps libxkbcommon-x11-0 libxcb-cursor0 libxtst-dev
  libxml2-utils python3 zip unzip
  fonts-noto-cjk fonts-dejavu-core
  desktop-file-utils appstream lintian dpkg-dev dbus
  at-spi2-core python3-pyatspi dbus-x11
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
