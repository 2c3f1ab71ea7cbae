#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need. Idempotent: the
# package lists are refreshed only when something is missing.
set -euo pipefail

PACKAGES=(
  cmake g++ pkg-config ninja-build lld
  qtbase5-dev qttools5-dev qttools5-dev-tools libqt5opengl5-dev libqt5svg5-dev
  libopencv-core-dev libopencv-imgproc-dev
  libxlsxwriter-dev libqglviewer-dev-qt5 libzip-dev libpugixml-dev
  qttranslations5-l10n
  libgtest-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libglu1-mesa-dev
  fonts-noto-cjk fonts-liberation2
  clang libclang-rt-14-dev
  libreoffice-writer-nogui poppler-utils python3-docx python3-openpyxl
  xdotool imagemagick
  acl   # setfacl, getfacl: the tests of what a saved file keeps
  libacl1-dev   # the saved file's ACL copied by the system's library
  desktop-file-utils xdg-utils shared-mime-info libfile-mimeinfo-perl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
