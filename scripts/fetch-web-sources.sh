#!/usr/bin/env bash
# Fetches the source of the libraries the browser build compiles itself,
# into a folder of the build (never into the repository):
#   scripts/fetch-web-sources.sh build-web/third_party
# pugixml: Debian's libpugixml-dev has the headers and a Linux library only,
# and a WebAssembly build must compile the library from its source, which
# Debian ships as the source package (apt-get source needs a deb-src entry:
# scripts/install-deps.sh web adds one).
set -euo pipefail
dest="${1:?usage: $0 DEST_FOLDER}"
mkdir -p "$dest"
cd "$dest"
if [ ! -f pugixml/src/pugixml.cpp ]; then
  rm -rf pugixml pugixml-[0-9]* pugixml_*
  apt-get source -qq pugixml 2>&1 | grep -v "unsandboxed" || true
  src=$(ls -d pugixml-[0-9]*/ 2>/dev/null | head -1)
  if [ -z "$src" ] || [ ! -f "$src/src/pugixml.cpp" ]; then
    echo "fetch-web-sources: apt-get source pugixml gave no source (is there a deb-src entry? scripts/install-deps.sh web)" >&2
    exit 1
  fi
  mv "$src" pugixml
  rm -f pugixml_*
  cat > pugixml/WHY-THIS-IS-HERE <<'TEXT'
Fetched by scripts/fetch-web-sources.sh with `apt-get source pugixml` (Debian's source
package). The browser build compiles pugixml into the WebAssembly module, and Debian
ships no WebAssembly library nor the .cpp in libpugixml-dev. Not part of the repository.
TEXT
fi
echo "fetch-web-sources: pugixml $(sed -n 's/.*PUGIXML_VERSION \([0-9]*\).*/\1/p' pugixml/src/pugixml.hpp | head -1) in $dest/pugixml"
