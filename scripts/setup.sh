#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with, when any is missing; given
# package names, installs those instead (./web asks for emscripten this way).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev
  libgl-dev libegl-dev libgl1-mesa-dri
  libglm-dev nlohmann-json3-dev libbullet-dev
  libstb-dev fonts-wqy-microhei libimgui-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonttools
)
[ $# -gt 0 ] && packages=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
