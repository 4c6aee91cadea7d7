#!/usr/bin/env bash
# A drawing piped through the program: `cat d.dxf | trivex - - | ...`. The
# stream must hold exactly the include a file conversion writes, with the
# banner on standard error, and POV-Ray must parse what came through it.
# pipe_povray.sh TRIVEX POVRAY DRAWING SCRATCH_DIR
set -euo pipefail
trivex=$1 povray=$2 drawing=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" && cd "$work"
cat "$drawing" | "$trivex" - - -c >piped.inc 2>stderr
cp "$drawing" d.dxf
"$trivex" d.dxf file.inc -c >stdout
cmp piped.inc file.inc || { echo "the piped include differs from the file's"; exit 1; }
# The banner and the summary, which names standard output.
[ "$(head -1 stderr)" = "$(head -1 stdout)" ] && grep -q '^Written : standard output : ' stderr &&
  [ "$(wc -l <stderr)" -eq 2 ] || { echo "standard error holds more than the banner and the summary:"; cat stderr; exit 1; }
[ "$(wc -l <stdout)" -eq 1 ] || { echo "standard output of the file conversion holds more than the banner"; exit 1; }
[ ! -e ./-.INC ] && [ ! -e ./-.DXF ] || { echo "a file named - was made"; exit 1; }
bash "$here/povray_parse.sh" "$povray" piped.inc povray
