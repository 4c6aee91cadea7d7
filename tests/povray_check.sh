# Sourced by the POV-Ray tests: the verdict on one run of POV-Ray.
# povray_verdict LOG STATUS WHAT prints the parse messages of the log (its
# messages come on two streams, so they are picked out by their form) and
# returns 1, with the reason, when the run timed out, failed, met a parse
# error or did not finish.
povray_verdict() {
    local log=$1 status=$2 what=$3
    awk '/^File .* line [0-9]+: |Parse Error|Parse Warning/ { on = 1; print; next } on && /^ / { print; next } { on = 0 }' "$log" | head -40
    if [ "$status" -eq 124 ]; then
        echo "POV-Ray did not finish within 120 s"; return 1
    fi
    if [ "$status" -ne 0 ] || grep -q 'Parse Error\|Fatal error' "$log"; then
        echo "POV-Ray refused $what (exit status $status)"
        grep 'Fatal error\|Render failed' "$log"
        return 1
    fi
    grep -q '^POV-Ray finished' "$log" || { echo "POV-Ray did not finish:"; tail -5 "$log"; return 1; }
}
