#!/usr/bin/env bash
# Installs every Debian package Halvorn needs to build, test and benchmark.
# Idempotent: packages already present are skipped, so a second run costs a
# dpkg query and nothing more. Uses sudo when not run as root.
#   scripts/install-deps.sh        what `make test` needs
#   scripts/install-deps.sh web    the browser build and its test (make web, make web-test)
set -euo pipefail
SET="${1:-core}"

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev libcurl4-openssl-dev nlohmann-json3-dev
  libcairo2-dev libpango1.0-dev libpng-dev zlib1g-dev fonts-noto-cjk
  libstb-dev libcli11-dev libtinygltf-dev
  libhowardhinnant-date-dev tzdata
  liberfa-dev  # the sun's apparent place for the solar terms
  libdxflib-dev python3-ezdxf poppler-utils
  librecad  # the DXF test opens the plan in a second CAD program, headless
  cmark-gfm  # the tests render the Markdown report as a viewer would
  librsvg2-bin libxml2-utils  # the benchmarks compare with rsvg-convert and xmllint
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri  # renderer: OpenGL ES through EGL, llvmpipe headless
  libglfw3-dev xvfb xdotool libx11-dev  # halvorn sim: the desktop window, and its tests under a virtual X display
  python3
  clang libclang-rt-14-dev  # fuzzing: libFuzzer with ASan and UBSan (make fuzz)
)

if [ "$SET" = web ]; then
  PACKAGES=(
    emscripten         # the WebAssembly compiler; ships its system libraries prebuilt
    dpkg-dev           # apt-get source unpacks pugixml's source (Debian ships no .cpp in the -dev package)
    nlohmann-json3-dev # header-only, included by the browser build too
    chromium           # the headless browser the web test drives
  )
  # The test driver (puppeteer-core) and the emulated AR phone (iwer) run on node; a node
  # installed from elsewhere brings its own npm, which Debian's npm would conflict with.
  command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

# apt-get source needs a deb-src entry, which a stock image does not have.
DEB_SRC=/etc/apt/sources.list.d/halvorn-deb-src.sources
need_src=0
if [ "$SET" = web ] && [ ! -f "$DEB_SRC" ]; then need_src=1; fi

if [ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ]; then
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

if [ $need_src -eq 1 ]; then
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm bookworm-updates' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' | $SUDO tee "$DEB_SRC" >/dev/null
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
