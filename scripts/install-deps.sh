#!/usr/bin/env bash
# Installs every Debian package Halvorn needs to build, test and benchmark.
# Idempotent: packages already present are skipped, so a second run costs a
# dpkg query and nothing more. Uses sudo when not run as root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev libcurl4-openssl-dev nlohmann-json3-dev
  libcairo2-dev libpango1.0-dev libpng-dev zlib1g-dev fonts-noto-cjk
  libstb-dev libcli11-dev libtinygltf-dev
  libhowardhinnant-date-dev tzdata
  libdxflib-dev python3-ezdxf poppler-utils
  librsvg2-bin
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri  # renderer: OpenGL ES through EGL, llvmpipe headless
  libglfw3-dev xvfb xdotool libx11-dev  # halvorn sim: the desktop window, and its tests under a virtual X display
  python3
  clang libclang-rt-14-dev  # fuzzing: libFuzzer with ASan and UBSan (make fuzz)
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
