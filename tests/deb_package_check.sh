#!/usr/bin/env bash
# The Debian package as cpack builds it from the build tree: named artpack_VERSION_ARCH.deb, its
# dependencies found from the programs by dpkg-shlibdeps, holding the command and its programs off the
# PATH, and passing lintian with nothing of error level. Built into a temporary folder; nothing is
# installed. Skipped (77) where dpkg-shlibdeps or lintian is missing.
#
# Usage: deb_package_check.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
# shellcheck source=tests/check_lib.sh
. "$here/check_lib.sh"
require cpack dpkg-deb dpkg-shlibdeps lintian

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || fail "cpack: $(tail -5 "$work/cpack.log")"
debs=("$work"/artpack_*_"$(dpkg --print-architecture)".deb)
[ -f "${debs[0]}" ] || fail "no artpack_VERSION_ARCH.deb in $(ls "$work")"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libsdl2-2.0-0 libchafa0; do
  [[ $depends == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for path in ./usr/bin/artpack ./usr/libexec/artpack/viewer ./usr/share/man/man1/artpack.1.gz \
  ./usr/share/applications/artpack.desktop ./usr/share/doc/artpack/copyright; do
  grep -qx -- "$path" "$work/contents" || fail "the package has no $path"
done
[ "$(grep -c '^./usr/bin/.' "$work/contents")" -eq 1 ] || fail "more than artpack in /usr/bin"

# Errors fail the check; what lintian says at lower levels is shown.
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' || status=${PIPESTATUS[0]}
[ "${status:-0}" -eq 0 ] || fail "lintian found errors"
echo "$(basename "$deb"): built, Depends: $depends"
