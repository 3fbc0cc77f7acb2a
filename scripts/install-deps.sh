#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing. Without root it prints the one
# apt-get command to run instead.
set -euo pipefail

packages=(
  cmake ninja-build g++ lld pkg-config clang-format
  libglm-dev nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-graph-dev
  libsdl2-dev libsdl2-mixer-dev libgl-dev libgl1-mesa-dri libpng-dev
  libfreetype-dev libharfbuzz-dev libicu-dev libfontconfig-dev libcli11-dev
  libcurl4-openssl-dev libcpp-httplib-dev
  libavcodec-dev libavformat-dev libswscale-dev
  fonts-noto-core fonts-noto-cjk fonts-dejavu-core fonts-thai-tlwg
  xvfb xauth desktop-file-utils appstream
  openjdk-17-jdk-headless
  python3
)
# The fuzz harnesses (cmake -DSW_FUZZ=ON) need clang and its libFuzzer runtime; ask for them with
# SW_FUZZ=1 scripts/install-deps.sh.
if [ "${SW_FUZZ:-0}" = "1" ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run:"
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
