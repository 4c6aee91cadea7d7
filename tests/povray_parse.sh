#!/usr/bin/env bash
# Parses a converted include file in POV-Ray: wraps it in a scene that
# declares a texture for every layer name it uses, renders a tiny image and
# fails on any parse error. Names that cannot be POV-Ray identifiers (no
# identifier, or a reserved word) are renamed for the parse. Exits 77
# (skipped) when there is no file to parse.
# Usage: povray_parse.sh POVRAY FILE.INC SCRATCH_DIR
set -u
export LC_ALL=C
povray=$1 inc=$2 work=$3
skip=77

[ -f "$inc" ] || { echo "no $inc to parse"; exit $skip; }
rm -rf "$work" && mkdir -p "$work" || exit 1
# POV-Ray reads only from its working folder (and a few system folders).
cp "$inc" "$work/drawing.inc" || exit 1
cd "$work" || exit 1

# One name a line, tagged: T texture, B declared block, I inserted block.
# An object whose first line is no shape is an inserted block.
tr -d '\r' < drawing.inc | awk '
  after_object && $0 !~ /^ *(triangle|smooth_triangle|disc|cylinder|union|object|mesh2) \{/ {
    s = $0; sub(/^ */, "", s); print "I\t" s
  }
  { after_object = ($0 ~ /^ *object \{$/) }
  /^ *texture \{ .* \}$/ {
    s = $0; sub(/^ *texture \{ /, "", s); sub(/ \}$/, "", s)
    # The grey default, and the empty name, which gives an empty texture.
    if (s != "pigment { color red 0.5 green 0.5 blue 0.5 }" && s != "") print "T\t" s
  }
  /^#declare .* = union \{$/ {
    s = $0; sub(/^#declare /, "", s); sub(/ = union \{$/, "", s); print "B\t" s
  }' | sort -u > names

run_povray() {  # scene file, log file
    timeout 120 "$povray" +I"$1" +Orender.png +W32 +H24 -D +WT1 -GR -GD >"$2" 2>&1
}

# Names no declaration can make usable: those that are no identifier, and
# reserved words. For the latter ask POV-Ray itself, one declaration a line,
# dropping each line it refuses until the rest parses. Its reserved words are
# all lower case, and each run costs most of a second, so only names without
# a capital letter are asked about.
cut -f2 names | sort -u | grep -v -x '[A-Za-z_][A-Za-z0-9_]*' > unusable
cut -f2 names | sort -u | grep -x '[a-z0-9_]*' > probe_names
while [ -s probe_names ]; do
    awk '{ print "#declare " $0 " = 1;" }' probe_names > probe.pov
    run_povray probe.pov probe.log && break
    line=$(grep -o "File 'probe.pov' line [0-9]*: Parse Error" probe.log | head -1 | awk '{ print $4 }' | tr -d :)
    if [ -z "$line" ]; then
        echo "POV-Ray failed on the name probe:"; sed -n '/\[Parsing/,$p' probe.log; exit 1
    fi
    name=$(sed -n "${line}p" probe_names)
    echo "#declare $name = 1;" > probe.pov
    if run_povray probe.pov probe.log; then
        echo "POV-Ray refused line $line of the name probe, but not the name [$name] alone"; exit 1
    fi
    echo "$name" >> unusable
    sed -i "${line}d" probe_names
done

# Such names are renamed where they stand (textures, declarations, inserted
# objects), the same name always to the same stand-in, so that the rest of
# the text is still checked.
scene_inc=drawing.inc
if [ -s unusable ]; then
    awk '{ printf "%s\tRenamed_%d\n", $0, NR }' unusable > renames
    echo "renamed for the parse, as no POV-Ray identifier can stand there:"
    awk -F'\t' '{ print "  [" $1 "] as " $2 }' renames
    tr -d '\r' < drawing.inc | awk -F'\t' '
      FNR == NR { to[$1] = $2; next }
      {
        line = $0
        if (after_object && line !~ /^ *(triangle|smooth_triangle|disc|cylinder|union|object|mesh2) \{/) {
          s = line; sub(/^ */, "", s)
          if (s in to) line = substr(line, 1, length(line) - length(s)) to[s]
        } else if (line ~ /^ *texture \{ .* \}$/) {
          s = line; sub(/^ *texture \{ /, "", s); sub(/ \}$/, "", s)
          if (s in to) { p = index(line, "texture { "); line = substr(line, 1, p + 9) to[s] " }" }
        } else if (line ~ /^#declare .* = union \{$/) {
          s = line; sub(/^#declare /, "", s); sub(/ = union \{$/, "", s)
          if (s in to) line = "#declare " to[s] " = union {"
        }
        after_object = ($0 ~ /^ *object \{$/)
        print line
      }' renames - > renamed.inc
    awk -F'\t' 'FNR == NR { to[$1] = $2; next } { n = ($2 in to) ? to[$2] : $2; print $1 "\t" n }' renames names > names.renamed
    mv names.renamed names
    scene_inc=renamed.inc
fi

{
    echo '#version 3.7;'
    echo 'global_settings { assumed_gamma 1.0 }'
    awk -F'\t' '$1 == "T" { print "#declare " $2 " = texture { pigment { rgb <0.8, 0.8, 0.8> } }" }' names
    echo 'light_source { <0, 0, -1000> rgb 1 }'
    echo "#include \"$scene_inc\""
} > scene.pov

run_povray scene.pov povray.log
status=$?
# Its warnings, for the log (more than one camera is expected).
# Its messages come on two streams, so they are picked out by their form.
awk '/^File .* line [0-9]+: |Parse Error|Parse Warning/ { on = 1; print; next } on && /^ / { print; next } { on = 0 }' povray.log | head -40
if [ $status -eq 124 ]; then
    echo "POV-Ray did not finish within 120 s"; exit 1
fi
if [ $status -ne 0 ] || grep -q 'Parse Error\|Fatal error' povray.log; then
    echo "POV-Ray refused $inc (exit status $status)"
    grep 'Fatal error\|Render failed' povray.log
    exit 1
fi
grep -q '^POV-Ray finished' povray.log || { echo "POV-Ray did not finish:"; tail -5 povray.log; exit 1; }
echo "parsed: $(grep -c "^T" names) textures, $(grep -c "^B" names) blocks declared;$(grep "Finite Objects" povray.log | tr -s " " | sed "s/^Finite Objects:/ finite objects/")"
