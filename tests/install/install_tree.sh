#!/usr/bin/env bash
# cmake --install into a folder of the user's: exactly the program, the
# manual page and the documents (the licence among them) are there,
# nothing of the tests, and the installed program converts the installed
# sample as the built one does.
# install_tree.sh BUILD_DIR WORK
set -euo pipefail
build=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

expected="bin/trivex
share/doc/trivex/README.md
share/doc/trivex/SAMPLE.DXF
share/doc/trivex/copyright
share/doc/trivex/sample.pov
share/man/man1/trivex.1"
tree=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
if [ "$tree" != "$expected" ]; then
  echo "installed:"; echo "$tree"; echo "expected:"; echo "$expected"; exit 1
fi
[ -x "$prefix/bin/trivex" ] || { echo "bin/trivex is not executable"; exit 1; }

mkdir "$work/run"
cp "$prefix/share/doc/trivex/SAMPLE.DXF" "$work/run/"
(cd "$work/run" && "$prefix/bin/trivex" SAMPLE installed >/dev/null && "$build/trivex" SAMPLE built >/dev/null)
cmp "$work/run/installed.INC" "$work/run/built.INC"
echo "installed tree as expected; the installed program converts the sample"
