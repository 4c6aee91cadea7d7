#!/usr/bin/env bash
# The Debian package, as CI checks it: cpack -G DEB in the build folder, the
# package unpacked with dpkg-deb -x (not installed), and the unpacked program
# converts the sample exactly as the built one does. The package must hold
# the manual page compressed, the licence, a description and its run-time
# dependencies, and lintian must find no error and no warning in it.
# deb_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
rm -f "$build"/trivex_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/trivex_*.deb)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/trivex usr/share/man/man1/trivex.1.gz usr/share/doc/trivex/SAMPLE.DXF \
         usr/share/doc/trivex/copyright; do
  [ -f "$work/root/$f" ] || { echo "$deb holds no $f"; exit 1; }
done
[ ! -e "$work/root/usr/share/man/man1/trivex.1" ] || { echo "the manual page is not compressed"; exit 1; }
gzip -t "$work/root/usr/share/man/man1/trivex.1.gz"
cmp <(gzip -dc "$work/root/usr/share/man/man1/trivex.1.gz") "$source/man/trivex.1"

# The C++ runtime is linked into the program: the C library is all it needs.
depends=$(dpkg-deb -f "$deb" Depends)
grep -q libc6 <<<"$depends" || { echo "Depends lacks libc6: $depends"; exit 1; }
! grep -q libstdc++ <<<"$depends" || { echo "the C++ runtime is a dependency: $depends"; exit 1; }
# The preview's window library, when the build has one: loaded only for the
# preview, so recommended and not a dependency.
if grep -q '^SDL2_FOUND:INTERNAL=1' "$build/CMakeCache.txt"; then
  grep -q libsdl2 <<<"$(dpkg-deb -f "$deb" Recommends)" || { echo "SDL2 is not recommended"; exit 1; }
  ! grep -q libsdl2 <<<"$depends" || { echo "SDL2 is a dependency: $depends"; exit 1; }
fi
[ -n "$(dpkg-deb -f "$deb" Description)" ] || { echo "no description"; exit 1; }
cmp "$work/root/usr/share/doc/trivex/copyright" "$source/cmake/copyright"

# Debian's own checks: an error or a warning fails (informational tags are
# shown, not counted).
command -v lintian >/dev/null || { echo "no lintian: scripts/install-deps.sh --tests installs it"; exit 1; }
lint=0
tags=$(lintian --fail-on error,warning --display-info "$deb" 2>&1) || lint=$?
grep -v '^running with root privileges' <<<"$tags" || true
[ "$lint" -eq 0 ] || { echo "lintian reports an error or a warning (status $lint)"; exit 1; }

mkdir "$work/run"
cp "$source/samples/SAMPLE.DXF" "$work/run/"
(cd "$work/run" && "$work/root/usr/bin/trivex" SAMPLE unpacked >/dev/null && "$build/trivex" SAMPLE built >/dev/null)
cmp "$work/run/unpacked.INC" "$work/run/built.INC"
echo "$(basename "$deb"): Depends: $depends; Recommends: $(dpkg-deb -f "$deb" Recommends)"
echo "the unpacked program converts the sample"
