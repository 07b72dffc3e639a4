#!/usr/bin/env bash
# The package as `cmake --install` lays it out, installed into a temporary DESTDIR and run from there
# as a user would run it: the artpack command and its programs, each manual page through man with its
# warnings, the completion scripts, and the desktop entry with its icons. No terminal and no standard
# input needed (CI): every run is scripted. Skipped (77) where man or desktop-file-validate is missing.
#
# Usage: install_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
# shellcheck source=tests/check_lib.sh
. "$here/check_lib.sh"
require man desktop-file-validate

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" ||
  fail "cmake --install: $(cat "$work/install.log")"
usr=$work/root/usr
artpack=$usr/bin/artpack
# Nothing of the build tree is reached: the command from elsewhere, with a PATH of the system's only.
cd "$work"
export PATH=/usr/bin:/bin ARTPACK_DISPLAY=none

[ -x "$artpack" ] || fail "no bin/artpack"
for program in viewer intro advert render; do
  [ -x "$usr/libexec/artpack/$program" ] || fail "no libexec/artpack/$program"
done
[ -z "$(find "$usr/bin" -mindepth 1 ! -name artpack)" ] || fail "more than artpack on the PATH: $(ls "$usr/bin")"

version=$("$artpack" --version) || fail "artpack --version failed"
[[ $version =~ ^artpack\ [0-9]+\.[0-9]+\.[0-9]+\ \(.+\)$ ]] || fail "artpack --version: $version"

# play where it was built; without it, the command says it is not installed.
if [ -x "$usr/libexec/artpack/play" ]; then
  "$artpack" help play >"$work/help" || fail "artpack help play failed"
  grep -q '^usage: artpack play' "$work/help" || fail "artpack help play: $(head -3 "$work/help")"
else
  status=0
  "$artpack" help play 2>"$work/err" || status=$?
  [ "$status" -eq 127 ] && grep -q '^artpack: play is not installed' "$work/err" ||
    fail "artpack help play without play: status $status, $(cat "$work/err")"
fi

# Each page through man, as man-db reads it, with no warning from groff.
pages=("$usr"/share/man/man1/*.1.gz)
[ ${#pages[@]} -ge 5 ] || fail "pages installed: ${pages[*]}"
for page in "${pages[@]}"; do
  name=$(basename "$page" .1.gz)
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/page")
  [ -z "$warnings" ] || fail "man --warnings $name: $warnings"
  for section in NAME SYNOPSIS DESCRIPTION KEYS 'EXIT STATUS' ENVIRONMENT EXAMPLES; do
    grep -q "^$section\$" "$work/page" || fail "$name has no $section"
  done
  # A page for every command the package has, and a command for every page.
  [ "$name" = artpack ] || [ -x "$usr/libexec/artpack/${name#artpack-}" ] || fail "$name is no command's page"
done
for program in "$usr"/libexec/artpack/*; do
  [ -f "$usr/share/man/man1/artpack-$(basename "$program").1.gz" ] || fail "no page for $(basename "$program")"
done

# A scripted run of each program from where it was installed: the keys on standard input, the texts
# it prints on standard output, byte for byte those of the same run of the build tree's program.
run() {  # KEYS PROGRAM [ARGUMENT...]
  local keys=$1
  shift
  local status=0
  printf "$keys" | "$artpack" "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 0 ] || fail "artpack $*: status $status, $(cat "$work/err")"
  printf "$keys" | "$build/bin/$1" "${@:2}" >"$work/expected" 2>/dev/null || true
  [ -s "$work/out" ] && cmp -s "$work/out" "$work/expected" || fail "artpack $*: not what $build/bin/$1 printed"
}
run '\x00\x50\r \x1b' viewer
run '  ' intro
run '  ' advert
if [ -x "$usr/libexec/artpack/play" ]; then
  run '\x1b\x1b' play "$source/content/viewer/pieces/01-harbour.ans"
fi
"$artpack" render "$source/content/viewer/pieces/01-harbour.ans" --out "$work/harbour.png" ||
  fail "artpack render failed"
[ "$(head -c 8 "$work/harbour.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "render wrote no PNG"

# Completion: bash's offers the commands and each one's options.
complete_words() {  # WORD...: what bash's completion offers for the command line WORD... ""
  bash -c '. "$1"; shift; COMP_WORDS=(artpack "$@"); COMP_CWORD=$#; _artpack; printf "%s\n" "${COMPREPLY[@]}"' \
    - "$usr/share/bash-completion/completions/artpack" "$@"
}
[ "$(complete_words 'v')" = viewer ] || fail "bash completion of 'artpack v': $(complete_words v)"
[ "$(complete_words help p | tr '\n' ' ')" = "play " ] || fail "bash completion of 'artpack help p'"
complete_words play --ba | grep -qx -- --baud || fail "bash completion of 'artpack play --ba'"
complete_words render --program '' | grep -qx intro || fail "bash completion of 'artpack render --program'"
if command -v zsh >/dev/null 2>&1; then
  zsh -n "$usr/share/zsh/vendor-completions/_artpack" || fail "zsh completion does not parse"
else
  [ -s "$usr/share/zsh/vendor-completions/_artpack" ] || fail "no zsh completion"
fi

# The desktop entry as desktop menus read it, its icon at each size drawn.
entry=$usr/share/applications/artpack.desktop
for e in "$entry" "$usr/share/applications/artpack-play.desktop"; do
  validation=$(desktop-file-validate "$e" 2>&1) || fail "desktop-file-validate: $validation"
  [ -z "$validation" ] || fail "desktop-file-validate: $validation"
  grep -q '^Exec=artpack --window ' "$e" || fail "$e: not started as artpack --window"
done
# The player's entry opens the art formats' files, whose types the package defines.
grep -q '^MimeType=text/x-ansi;.*image/x-xbin;.*inode/directory;' "$usr/share/applications/artpack-play.desktop" ||
  fail "the player's entry does not list the art files' types"
mime=$usr/share/mime/packages/artpack.xml
grep -q '<mime-type type="text/x-ansi">' "$mime" && grep -q '<glob pattern="\*.xb"' "$mime" ||
  fail "$mime: no ANSI or XBin type"
if command -v xmllint >/dev/null 2>&1; then xmllint --noout "$mime" || fail "$mime: not well formed"; fi
grep -qx 'Exec=artpack --window viewer' "$entry" || fail "the entry does not start the viewer in a window"
for size in 48 64 128; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/artpack.png
  [ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ')" = " 0 0 0 $size 0 0 0 $size" ] || fail "no ${size}x${size} icon"
done
echo "installed and run from $usr: all passed"
