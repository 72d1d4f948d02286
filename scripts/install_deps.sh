#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need; skips what is there.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-svg-dev qt6-translations-l10n libjpeg62-turbo-dev
  fp-utils
  libgtest-dev libgmock-dev
  xvfb xdotool x11-utils libx11-dev xclip
  libexif-dev
  libjpeg-turbo-progs imagemagick libchm-bin libimage-exiftool-perl
  fonts-dejavu-core
  clang clang-format clang-tidy libclang-rt-14-dev python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
