#!/usr/bin/env bash
# Converts a drawing with the options given and has POV-Ray parse and render
# it (64 x 48, one light, a texture for each layer of make_instances.py):
# the include's size, POV-Ray's own parse time, its peak memory (GNU time)
# and the conversion's peak memory, on one line.
# Usage: bench/instance_measure.sh TRIVEX DRAWING [OPTIONS...]
set -u
trivex=$1 drawing=$(realpath "$2"); shift 2
work=$(mktemp -d) && trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
/usr/bin/time -f %M -o trivex.mem "$trivex" "$drawing" d.inc "$@" >/dev/null 2>trivex.err || { cat trivex.err; exit 1; }
cat > scene.pov <<'POV'
#version 3.7;
global_settings { assumed_gamma 1.0 }
camera { location <1900,-1500,1500> look_at <1900,450,0> sky z }
light_source { <0,-1000,3000> color rgb 1 }
#declare Stone = texture { pigment { color rgb 0.7 } }
#declare Tiles = texture { pigment { color rgb 0.5 } }
#declare Pipes = texture { pigment { color rgb 0.3 } }
#include "d.inc"
POV
/usr/bin/time -v povray +Iscene.pov +Oout.png +W64 +H48 -A -D +WT1 >pov.log 2>&1
parse=$(grep -a "Parse Time:" pov.log | head -1 | sed 's/.*(\s*//; s/ seconds.*//')
peak=$(grep -a "Maximum resident" pov.log | awk '{print $6}')
echo "$(basename "$drawing") [$*] include $(wc -c < d.inc) B, $(grep -c 'mesh2 {' d.inc) mesh2;" \
     "POV-Ray parse ${parse} s, peak ${peak} KB; trivex peak $(cat trivex.mem) KB"
