#!/usr/bin/env bash
# run.sh [--build] BUILD PROGRAM [OUT] - runs a built program (dialogdemo or
# placeprompt) from BUILD/bin, where its driver file vga16.drv lies (and in
# bin/bgi). With --build (make run, make placeprompt), BUILD is brought up to
# date first, printing nothing when nothing needs building.
#
# At the end it says how the program ended. Exit code 255 (the window
# closed, Ctrl+C, Ctrl-Break) is a normal way to leave a program and counts
# as success; every other code is passed on.
#
# With a display (DISPLAY or WAYLAND_DISPLAY set) and a build with the SDL2
# window backend, the program opens its window, after one line naming the
# host keys and how to quit. Otherwise it runs headless,
# driven by its example script from examples/, copied into OUT (default
# BUILD/run/); the screenshots land there, and the script prints where.
set -u
build_first=no
if [ "${1:-}" = --build ]; then
    build_first=yes
    shift
fi
build=$(cd "${1:-build}" && pwd) || exit 1
program=${2:-dialogdemo}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$build/bin"
exe="$bin/$program"

# The build, without the lines that only say a target is up to date.
if [ "$build_first" = yes ]; then
    set -o pipefail
    cmake --build "$build" -j "${JOBS:-2}" 2>&1 |
        grep -Ev '^(\[ *[0-9]+%\] Built target |Consolidate compiler generated dependencies of target |g?make(\[[0-9]+\])?: (Entering|Leaving) directory )' ||
        [ "${PIPESTATUS[0]}" = 0 ] || exit 1
    set +o pipefail
fi

# ended CODE: says how the program ended; the exit code of this script.
ended() {
    local code=$1 how
    case "$code" in
    0) how="ended normally" ;;
    255) how="was stopped: window closed, Ctrl+C or Ctrl-Break" ;;
    1) how="could not enter graphics mode" ;;
    2) how="found a bad setting or script" ;;
    3) how="ran out of input" ;;
    5) how="lost its display" ;;
    100) how="read the end of input at a line read" ;;
    *) how="ended with a run-time error or fault" ;;
    esac
    echo "run: $program $how (exit code $code)"
    [ "$code" = 255 ] && return 0
    return "$code"
}

if [ ! -x "$exe" ]; then
    echo "run: $exe is not built (make build)" >&2
    exit 1
fi

# The example script of each program.
case "$program" in
dialogdemo) script=demo.script ;;
placeprompt) script=placeprompt.script ;;
*)
    echo "run: no example script for '$program'" >&2
    exit 1
    ;;
esac

# A window needs a display, a build with the window backend, and no
# request for headless in the environment.
window=no
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${DIALOGKIT_DISPLAY:-}" != headless ] &&
    grep -aq 'libSDL2-2.0.so.0' "$exe"; then
    window=yes
fi

if [ "$window" = yes ]; then
    echo "run: $program in a window: Alt+Enter or F11 fullscreen, Ctrl+F5 saves the screen," \
        "Ctrl+Shift+V pastes; close the window or press Ctrl+C here to quit"
    (cd "$bin" && DIALOGKIT_DISPLAY=window "./$program")
    ended $?
    exit $?
fi

# Headless: a fresh copy of the script, last run's pictures of this program
# removed, the screen at the end as $program-end.png (when graphics mode is
# still on then, as with placeprompt).
mkdir -p "${3:-$build/run}" || exit 1
out=$(cd "${3:-$build/run}" && pwd)
cp "$root/examples/$script" "$out/$script"
mapfile -t shots < <(sed -n 's/^[[:space:]]*shot[[:space:]]\+//p' "$out/$script")
shots+=("$program-end.png")
for shot in "${shots[@]}"; do rm -f "$out/$shot"; done
echo "run: $program headless with examples/$script"
(
    cd "$bin" &&
        DIALOGKIT_DISPLAY=headless DIALOGKIT_SCRIPT="$out/$script" \
            DIALOGKIT_SCREENSHOT="$out/$program-end.png" "./$program" </dev/null
)
status=$?
echo
ended "$status"
result=$?
written=()
for shot in "${shots[@]}"; do [ -f "$out/$shot" ] && written+=("$shot"); done
if [ ${#written[@]} -gt 0 ]; then
    echo "run: screenshots in $out/:"
    printf '  %s\n' "${written[@]}"
else
    echo "run: no screenshots were written in $out/"
fi
exit $result
