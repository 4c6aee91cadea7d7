#!/usr/bin/env bash
# One real drawing written by ezdxf both ways, as text and as binary DXF:
# the two must convert to the same files, messages and status under every
# combination of the options c, l, s, r, f and m. Skipped (77) when ezdxf is
# missing or cannot load the drawing or write it in binary.
# Usage: binary_corpus.sh TRIVEX DRAWING WORK_DIR
set -u
export LC_ALL=C
trivex=$1 drawing=$2 work=$3

python=
for p in /usr/bin/python3 python3; do
    if "$p" -c 'import ezdxf' 2>/dev/null; then python=$p; break; fi
done
[ -n "$python" ] || { echo "python3-ezdxf is not installed"; exit 77; }

rm -rf "$work" && mkdir -p "$work/text" "$work/binary" || exit 1
"$python" - "$drawing" "$work/text/drawing.dxf" "$work/binary/drawing.dxf" <<'PY' || exit 77
import sys, ezdxf
try:
    doc = ezdxf.readfile(sys.argv[1])
except Exception as e:
    print(f"ezdxf cannot load the drawing: {type(e).__name__}: {e}")
    sys.exit(1)
try:
    doc.saveas(sys.argv[2])
    doc.saveas(sys.argv[3], fmt="bin")
except Exception as e:
    print(f"ezdxf cannot write the drawing both ways: {type(e).__name__}: {e}")
    sys.exit(1)
PY

# Each run in its own folder under the same names, so that any name the
# output holds is the same for both.
convert() {  # form options...
    local dir=$work/$1; shift
    (cd "$dir" && rm -rf out && mkdir out &&
     timeout 120 "$trivex" drawing.dxf out/drawing.INC "$@" </dev/null >out/stdout 2>out/stderr
     echo $? >out/status
     # The ready scene names the folder it was written in, for rendering
     # from elsewhere: the one line that must differ.
     if [ -f out/drawing.pov ]; then
         grep -v '^//   povray ' out/drawing.pov >out/scene && rm out/drawing.pov
     fi)
}

failed=0 runs=0
for bits in $(seq 0 63); do
    options=()
    i=0
    for letter in c l s r f m; do
        sign=-
        [ $(( bits >> i & 1 )) -eq 1 ] && sign=+
        options+=("$sign$letter")
        i=$((i + 1))
    done
    convert text "${options[@]}"
    convert binary "${options[@]}"
    runs=$((runs + 1))
    if ! diff -r "$work/text/out" "$work/binary/out" >"$work/diff" 2>&1; then
        echo "$drawing ${options[*]}: the forms differ"
        head -20 "$work/diff"
        failed=1
        break
    fi
    grep -q 'Sanitizer\|runtime error:' "$work/binary/out/stderr" && {
        echo "$drawing ${options[*]}: sanitizer report"; head -30 "$work/binary/out/stderr"; failed=1; break; }
done
[ $failed -eq 0 ] || exit 1
echo "$drawing: the same in both forms under $runs option sets (status $(cat "$work/text/out/status"), $(stat -c %s "$work/binary/drawing.dxf") bytes binary)"
rm -rf "$work"
exit 0
