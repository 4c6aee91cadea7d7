#!/usr/bin/env bash
# Stands in for trivex in the render check's own test: converts as trivex
# does, and with +m then names vertex 0 in every face of every mesh2, so
# that the meshes vanish. The check must refuse the pictures.
# Usage: broken_mesh2.sh TRIVEX INPUT OUTPUT [options]
set -u
trivex=$1; shift
"$trivex" "$@" || exit
case " $* " in
  *" +m "*)
    awk '/face_indices \{/ { on = 1; print; next }
         on && /^ *\}/ { on = 0 }
         on { gsub(/<[0-9]+,[0-9]+,[0-9]+>/, "<0,0,0>") }
         { print }' "$2" > "$2.broken" && mv "$2.broken" "$2" ;;
esac
