#!/bin/sh
# Renders every piece and the menu with the project's render tool (build it first:
#   cmake -S . -B build-art && cmake --build build-art -j4 --target render_tool).
# Usage: tools/artgen/render_all.sh [OUTDIR] [PREFIX...]
set -e
cd "$(dirname "$0")/../.."
out=${1:-/tmp/art}; shift || true
mkdir -p "$out"
render=build-art/bin/render
[ -x "$render" ] || render=build/bin/render
for f in content/viewer/pieces/*.ans content/viewer/menu.bin; do
  name=$(basename "$f"); name=${name%.*}
  if [ $# -gt 0 ]; then
    keep=no; for p in "$@"; do case $name in $p*) keep=yes;; esac; done
    [ $keep = yes ] || continue
  fi
  $render "$f" --out "$out/$name.png" >/dev/null
done
