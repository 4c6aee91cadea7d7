#!/usr/bin/env bash
# The manual page: groff formats it without one warning, man shows it, and
# every option of the usage text is there with its default.
# man_page.sh TRIVEX PAGE
set -euo pipefail
trivex=$1 page=$2
command -v groff >/dev/null || { echo "no groff"; exit 77; }

warnings=$(groff -man -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "groff warns about $page:"; echo "$warnings"; exit 1
fi
if command -v man >/dev/null; then
  shown=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$shown" ] || { echo "man -l warns:"; echo "$shown"; exit 1; }
fi

# The usage lines read "\tword [+] : text"; the page has ".BR +w [ ord" for
# each and says "Default: on." or "Default: off." in that option's entry.
text=$(groff -man -Tutf8 -P-cbou "$page")
usage=$("$trivex" 2>&1 >/dev/null || true)
found=0
while IFS= read -r line; do
  word=$(sed -E 's/^\t([a-z0-9]+) +\[([+-])\].*/\1/' <<<"$line")
  sign=$(sed -E 's/^\t([a-z0-9]+) +\[([+-])\].*/\2/' <<<"$line")
  default=$([ "$sign" = "+" ] && echo on || echo off)
  entry=$(awk -v w="+${word:0:1}[${word:1}]" 'index($0, w) == 8 {on = 1; print; next} on && /^       [+]/ {on = 0} on && /^[A-Z]/ {on = 0} on' <<<"$text")
  if [ -z "$entry" ]; then
    echo "the option $word of the usage text is not in $page"; exit 1
  fi
  if ! tr -s ' \n' ' ' <<<"$entry" | grep -q "Default: $default\."; then
    echo "the option $word: the page does not give its default, $default"; echo "$entry"; exit 1
  fi
  found=$((found + 1))
done < <(grep -P '^\t[a-z0-9]+ +\[[+-]\] :' <<<"$usage")
[ "$found" -ge 4 ] || { echo "only $found options read from the usage text"; exit 1; }
echo "$page: no warnings, $found options with their defaults"
