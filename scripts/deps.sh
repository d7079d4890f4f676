#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, only
# those that are missing. Runs apt through sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev qt6-translations-l10n
  # The charts' CMake package needs that of Qt OpenGL, which qt6-charts-dev does not pull in.
  qt6-charts-dev libqt6opengl6-dev
  libqt6sql6-ibase libqt6svg6
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  libzip-dev libcurl4-openssl-dev libxml2-dev nlohmann-json3-dev
  python3-pyftpdlib poppler-utils xvfb xauth
  fonts-liberation
)
if [ "${1:-}" = "--test" ]; then
  packages+=(firebird3.0-server)
  packages+=(clang libclang-rt-14-dev)
fi
if [ "${1:-}" = "--deb" ]; then
  packages+=(dpkg-dev lintian)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Instalando: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
