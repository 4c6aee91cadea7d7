#!/usr/bin/env bash
# Has POV-Ray check the program's list of reserved words: each word of the
# list (the quoted words on the lines of the array in reserved_words.cpp) must make it refuse
# "#declare WORD = 1;", and a few words beside the list must be taken, so
# that the probe itself is seen to tell the two apart. POV-Ray spends most
# of a run waiting, so many run at once.
# Usage: povray_words.sh POVRAY reserved_words.cpp SCRATCH_DIR
set -u
export LC_ALL=C
povray=$1 list=$2 work=$3

rm -rf "$work" && mkdir -p "$work" || exit 1
grep '^    "' "$list" | grep -o '"[a-z_0-9]*"' | tr -d '"' > "$work/reserved"
count=$(wc -l < "$work/reserved")
[ "$count" -gt 400 ] || { echo "only $count words found in $list"; exit 1; }

# One word: prints "refused WORD" or "taken WORD".
probe() {
    local dir
    dir=$(mktemp -d "$work/probe.XXXXXX") || exit 1
    echo "#declare $2 = 1;" > "$dir/p.pov"
    if (cd "$dir" && timeout 60 "$1" +Ip.pov +W1 +H1 -D +WT1 -GA +O/dev/null >log 2>&1); then
        echo "taken $2"
    else
        echo "refused $2"
    fi
    rm -rf "$dir"
}
export -f probe
export work

# Words that are no keyword of 3.7 though close to some: names a drawing may
# hold, which must stay as they are.
taken="Box box_ Sphere image_width clock_delta atand x1 _ Camera"
{ cat "$work/reserved"; tr ' ' '\n' <<< "$taken"; } |
    xargs -P 32 -I{} bash -c 'probe "$0" "$1"' "$povray" {} > "$work/answers"

fail=0
while read -r word; do
    grep -qx "refused $word" "$work/answers" || { echo "POV-Ray takes [$word], which the list holds as reserved"; fail=1; }
done < "$work/reserved"
for word in $taken; do
    grep -qx "taken $word" "$work/answers" || { echo "POV-Ray refuses [$word], which is no reserved word"; fail=1; }
done
[ $fail -eq 0 ] && echo "POV-Ray refuses each of the $count reserved words and takes the $(wc -w <<< "$taken") others"
exit $fail
