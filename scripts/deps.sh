#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need, when any is missing.
set -euo pipefail

packages=(cmake g++ make libwxgtk3.2-dev libgtest-dev xvfb xauth x11-utils xdotool imagemagick
          fonts-dejavu-core dbus-x11 at-spi2-core python3
          xclip  # reads back the text a message box shows
          openbox  # the window manager of the tests where the frame's title bar and borders matter
          x11-xserver-utils  # xset: no key repeats on a machine too busy to release a key in time
          clang libclang-rt-dev llvm)  # the fuzz targets: libFuzzer and readable crash stacks

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "All needed packages are installed."
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
