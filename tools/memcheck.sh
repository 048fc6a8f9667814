#!/usr/bin/env bash
# Runs both programs headless under valgrind's memcheck on the example
# scripts: dialogdemo on examples/demo.script, placeprompt on
# examples/placeprompt.script. Each run must be a normal one (exit 0, the
# trace ending in "exit 0") with no memcheck error and no block lost.
#
#   bash tools/memcheck.sh [BIN] [sanitized]
#
# BIN is the build's bin folder (default build/bin). Exits 0 when both runs
# are clean, 77 (skipped) when valgrind is missing or the build carries the
# sanitizers ("sanitized"), which valgrind cannot run, and 1 otherwise.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd) || exit 1
if [ "${2:-}" = sanitized ]; then
    echo "memcheck: skipped, a sanitizer build does not run under valgrind"
    exit 77
fi
if ! command -v valgrind >/dev/null 2>&1; then
    echo "memcheck: skipped, valgrind is not installed (tools/setup.sh installs it)"
    exit 77
fi

work=$(mktemp -d /tmp/dialogkit-memcheck-XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0

# run NAME SCRIPT: one program in a folder of its own, with the driver file
# where both programs look (bgi/ and the current folder) and the script
# copied beside it, so its screenshots land there too.
run() {
    local name=$1 script=$2 dir="$work/$1"
    mkdir -p "$dir/bgi"
    cp "$bin/vga16.drv" "$dir/vga16.drv"
    cp "$bin/vga16.drv" "$dir/bgi/vga16.drv"
    cp "$root/examples/$script" "$dir/$script"
    (cd "$dir" && env DIALOGKIT_DISPLAY=headless DIALOGKIT_SCRIPT="$script" \
        DIALOGKIT_TRACE=trace.txt \
        valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
        --errors-for-leak-kinds=definite,indirect --log-file=memcheck.log \
        "$bin/$name" </dev/null >stdout.txt 2>stderr.txt)
    local code=$? last
    last=$(tail -n 1 "$dir/trace.txt" 2>/dev/null)
    if [ "$code" -eq 0 ] && [ "$last" = "exit 0" ]; then
        echo "memcheck: $name on $script: clean, $(grep -o 'ERROR SUMMARY: [0-9]* errors' "$dir/memcheck.log")"
        return
    fi
    status=1
    if [ "$code" -eq 99 ]; then
        echo "memcheck: $name on $script: memcheck found errors:"
        cat "$dir/memcheck.log"
    else
        echo "memcheck: $name on $script: not a normal run (exit $code, trace ends '$last')"
        cat "$dir/stdout.txt" "$dir/stderr.txt"
    fi
}

run dialogdemo demo.script
run placeprompt placeprompt.script
exit $status
