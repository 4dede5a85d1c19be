#!/usr/bin/env bash
# Renders every SVG under art/icons/ to a 96x96 PNG under assets/ at the same
# relative path:  art/icons/UI/Tools/墙.svg  ->  assets/UI/Tools/墙.png
#
#   scripts/make-icons.sh           render; a PNG whose bytes would not change
#                                   is left untouched, so re-running is a no-op
#   scripts/make-icons.sh --check   render to a scratch folder only and fail if
#                                   any PNG under assets/ is missing or stale
#
# Needs rsvg-convert (Debian package librsvg2-bin). File names may contain
# spaces and CJK characters; every path is handled NUL-separated and quoted.
set -euo pipefail

SIZE=96
mode=render
case "${1:-}" in
  "") ;;
  --check) mode=check ;;
  -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
  *) echo "make-icons: unknown argument: $1 (use --check or nothing)" >&2; exit 2 ;;
esac

if ! command -v rsvg-convert >/dev/null 2>&1; then
  echo "make-icons: rsvg-convert not found; install it with: apt-get install librsvg2-bin" >&2
  exit 1
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
src="$root/art/icons"
dst="$root/assets"

if [ ! -d "$src" ]; then
  echo "make-icons: no icon sources at $src" >&2
  exit 1
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

count=0
written=0
stale=0
while IFS= read -r -d '' svg; do
  rel="${svg#"$src"/}"
  rel="${rel%.svg}"
  out="$dst/$rel.png"
  tmp="$scratch/$count.png"
  count=$((count + 1))

  if ! rsvg-convert --width="$SIZE" --height="$SIZE" --format=png \
        --output="$tmp" "$svg"; then
    echo "make-icons: failed to render $svg" >&2
    exit 1
  fi

  if [ -f "$out" ] && cmp -s "$tmp" "$out"; then
    continue
  fi

  if [ "$mode" = check ]; then
    if [ -f "$out" ]; then
      echo "make-icons: stale: assets/$rel.png" >&2
    else
      echo "make-icons: missing: assets/$rel.png" >&2
    fi
    stale=$((stale + 1))
  else
    mkdir -p "$(dirname "$out")"
    cp "$tmp" "$out"
    written=$((written + 1))
    echo "make-icons: wrote assets/$rel.png"
  fi
done < <(find "$src" -type f -name '*.svg' -print0 | LC_ALL=C sort -z)

if [ "$count" -eq 0 ]; then
  echo "make-icons: no .svg files under $src" >&2
  exit 1
fi

if [ "$mode" = check ]; then
  if [ "$stale" -ne 0 ]; then
    echo "make-icons: $stale of $count icons out of date; run scripts/make-icons.sh" >&2
    exit 1
  fi
  echo "make-icons: all $count icons up to date"
else
  echo "make-icons: $count icons, $written written"
fi
