#!/usr/bin/env bash
# Installs every Debian 12 package the build, the game and the tests need.
# Idempotent: packages already present are skipped; nothing is downloaded outside apt.
set -euo pipefail

PACKAGES=(
  # build and test tools
  cmake g++ make pkg-config ninja-build clang-format
  # the content generators in tools/ and the tests that check their output is current
  python3
  # the clang build and the fuzz targets (libFuzzer and the sanitizer runtimes)
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev sqlite3 xvfb xauth
  # engine libraries
  libbullet-dev libglm-dev nlohmann-json3-dev libpugixml-dev libsqlite3-dev
  libcurl4-openssl-dev libcpp-httplib-dev libspdlog-dev libfmt-dev libcli11-dev
  # frontend
  libsdl2-dev libgl-dev libepoxy-dev libgl1-mesa-dri libstb-dev fonts-dejavu-core
  # desktop services
  libnotify-bin xdg-utils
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

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}"
  echo "Run: sudo apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "Installed: ${missing[*]}"
