#!/bin/bash
# dialogkit-check as a user runs it: the first run (new), --update, a run
# that matches, one that differs, a wrong exit code, a crash, a hang, a
# program that refuses, --junit, and options it refuses.
#   check_test.sh BIN_DIR SOURCE_DIR (BIN_DIR: dialogkit-check, the programs)
set -u
Bin=$1 Source=$2
Check=$(cd "$Bin" && pwd)/dialogkit-check
T=$(mktemp -d) || exit 1
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*"; echo "$Out"; exit 1; }
# Runs the check; Out and Code hold what it printed and its exit code.
check() { Out=$("$Check" "$@" 2>&1); Code=$?; }
has() { [[ "$Out" == *"$1"* ]] || fail "no '$1' in the output"; }

cat > "$T/s.script" <<'SCRIPT'
type B
shot sub/typed.png
key Enter
SCRIPT
printf 'type B\nshot sub/typed.png\nshot sub/typed.png\nkey Enter\n' > "$T/twice.script"

# The first run: both pictures new, a failure; the actual ones are kept.
check "$Bin/placeprompt" "$T/s.script"
[ "$Code" = 1 ] || fail "first run: exit code $Code, not 1"
has "sub/typed: new"; has "end: new"; has "exit code: 0"; has "1 passed, 2 failed"
# ... and it says how to take them, with its own command line.
has "to take them as expected, look at them, then run: $Check --update $Bin/placeprompt $T/s.script"
[ -f "$T/s-check/sub/typed.actual.png" ] || fail "no actual picture of a new shot"
# --update writes them; then the same run passes and leaves no out folder.
check --update "$Bin/placeprompt" "$T/s.script"
[ "$Code" = 0 ] || fail "--update: exit code $Code"
has "sub/typed: new, written to $T/expected/sub/typed.png"; has "3 passed, 0 failed"
check --junit "$T/j.xml" "$Bin/placeprompt" "$T/twice.script"
[ "$Code" = 0 ] || fail "second run: exit code $Code"
[ "$(grep -c '^sub/typed: same$' <<< "$Out")" = 1 ] || fail "a shot taken twice is not one case"
[ ! -e "$T/twice-check" ] || fail "a passing run left its out folder"
[ "$(grep -c '<testcase ' "$T/j.xml")" = 3 ] && grep -q 'failures="0"' "$T/j.xml" ||
    fail "JUnit report: $(cat "$T/j.xml")"

# Another picture: differs, with the pictures of the difference.
cp "$Source/examples/expected/demo/demo-0-start.png" "$T/expected/sub/typed.png"
check --out "$T/o" --junit "$T/j.xml" "$Bin/placeprompt" "$T/s.script"
[ "$Code" = 1 ] || fail "differs: exit code $Code"
has "sub/typed: differs: "; has " pixels in ("; has "end: same"; has "2 passed, 1 failed"
has "then run: $Check --update --out $T/o --junit $T/j.xml $Bin/placeprompt $T/s.script"
for K in actual diff side; do [ -s "$T/o/sub/typed.$K.png" ] || fail "no typed.$K.png"; done
[ -s "$T/o/run.trace.txt" ] || fail "no trace kept of a failed run"
grep -q '<failure message="differs: ' "$T/j.xml" || fail "JUnit report lacks the failure"
# --update takes the new picture; the stale pictures go with the next pass.
check --update --out "$T/o" "$Bin/placeprompt" "$T/s.script"
has "sub/typed: differs: "; has ", updated $T/expected/sub/typed.png"; [ "$Code" = 0 ] || fail "update"
check --out "$T/o" "$Bin/placeprompt" "$T/s.script"
[ "$Code" = 0 ] && [ ! -e "$T/o" ] || fail "after the update: exit code $Code, or $T/o left"

# The exit code: the script runs out before placeprompt has its line.
printf 'type B\n' > "$T/short.script"
check --expected "$T/expected" "$Bin/placeprompt" "$T/short.script"
[ "$Code" = 1 ] || fail "wrong exit code passed"
has "exit code: 100, expected 0"; has "standard error of "
[[ "$Out" != *"to take them"* ]] || fail "an update offered for a run that ended wrongly"
check --exit 100 --expected "$T/expected" "$Bin/placeprompt" "$T/short.script"
[ "$Code" = 0 ] || fail "--exit 100: exit code $Code"

# A crash, a hang (and what it started), a refusal: failures, stderr shown.
printf '#!/bin/sh\necho about to crash >&2\nkill -SEGV $$\n' > "$T/crash" &&
printf '#!/bin/sh\necho waiting >&2\nsleep 30 &\necho $! > "%s/child"\nwait\n' "$T" > "$T/hang" &&
printf '#!/bin/sh\necho "DIALOGKIT_HEAP: no" >&2\nexit 2\n' > "$T/refuse" &&
chmod +x "$T/crash" "$T/hang" "$T/refuse"
check "$T/crash" "$T/s.script"
[ "$Code" = 1 ] || fail "crash: exit code $Code"
has "exit code: killed by signal 11"; has "    about to crash"; has "sub/typed: missing"
Start=$(date +%s)
check --timeout 0.5 "$T/hang" "$T/s.script"
[ "$Code" = 1 ] || fail "hang: exit code $Code"
has "exit code: timed out after 0.5 s and was killed, expected 0"; has "    waiting"
[ $(( $(date +%s) - Start )) -lt 10 ] || fail "the time limit did not end the hang"
# (killed, it may stay a zombie for a moment until it is reaped)
for _ in $(seq 50); do
    State=$(ps -o stat= -p "$(cat "$T/child")" 2> /dev/null)
    [[ -z "$State" || "$State" == Z* ]] && break
    sleep 0.1
done
[[ -z "$State" || "$State" == Z* ]] || fail "what the hanging program started still runs"
# --update takes nothing from a run that ended wrongly.
check --update --exit 5 --expected "$T/fresh" "$Bin/placeprompt" "$T/s.script"
[ "$Code" = 1 ] && [ ! -e "$T/fresh" ] || fail "--update after a crash: exit code $Code"
has "nothing updated: the program did not end as expected"
check "$T/refuse" "$T/s.script"
[ "$Code" = 1 ] || fail "refusal: exit code $Code"
has "exit code: 2, expected 0"; has "    DIALOGKIT_HEAP: no"
check "$T/none" "$T/s.script"
[ "$Code" = 1 ] || fail "a missing program: exit code $Code"
has "exit code: 127, expected 0"
# A bare name is looked for on PATH; one only in the current folder is named.
Out=$(cd "$T" && "$Check" refuse "$T/s.script" 2>&1)
has "cannot start refuse: No such file or directory (not on PATH; ./refuse is the one in the current folder)"

# The picture and the line of docs/scripts.md, made by the real check: the
# walk by captions against pictures where the typed field is the one typing.
mkdir -p "$T/doc" && cp "$Source"/examples/expected/demo/*.png "$T/doc/" &&
    cp "$T/doc/demo-2-typing.png" "$T/doc/demo-3-typed.png"
check --expected "$T/doc" --out "$T/doc-out" "$Bin/dialogdemo" "$Source/examples/demo-press.script"
[ "$Code" = 1 ] || fail "the docs' mismatch: exit code $Code"
Line=$(grep '^demo-3-typed: differs' <<< "$Out")
grep -qF "    $Line" "$Source/docs/scripts.md" || fail "docs/scripts.md lacks '$Line'"
cmp -s "$T/doc-out/demo-3-typed.side.png" "$Source/docs/check-side.png" ||
    fail "docs/check-side.png is not the side-by-side the check writes now"

# What the check itself refuses: exit code 2, nothing run.
printf 'clik 1 2\n' > "$T/bad.script"; printf 'shot /tmp/x.png\n' > "$T/abs.script"
printf 'shot end.png\n' > "$T/end.script"
for Case in "--exit=300|$Bin/placeprompt|$T/s.script|not an exit code" \
            "--bogus|$Bin/placeprompt|$T/s.script|unknown option" \
            "--timeout=0|$Bin/placeprompt|$T/s.script|not a time" \
            "--update|$Bin/placeprompt|$T/bad.script|bad.script:1: unknown command" \
            "--update|$Bin/placeprompt|$T/abs.script|abs.script:1: shot /tmp/x.png" \
            "--update|$Bin/placeprompt|$T/end.script|the end screenshot's name" \
            "--update|$Bin/placeprompt|$T/missing.script|cannot read the script $T/missing.script: No such file" \
            "--update|$Bin/placeprompt|$T|cannot read the script $T: Is a directory"; do
    IFS='|' read -r Option Program Script Message <<< "$Case"
    check "$Option" "$Program" "$Script"
    [ "$Code" = 2 ] || fail "$Option $Script: exit code $Code, not 2"
    has "$Message"
done
echo "ok"
