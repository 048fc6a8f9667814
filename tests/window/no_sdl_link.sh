#!/usr/bin/env bash
# no_sdl_link.sh PROGRAM... - fails when a program names SDL2 among the
# libraries it needs: the window backend loads SDL2 only when a window is
# asked for, so a headless run starts without it.
set -u
status=0
for program in "$@"; do
    needed=$(readelf -d "$program" | grep '(NEEDED)') || {
        echo "FAIL: no dynamic section read from $program"
        exit 1
    }
    if grep -qi 'sdl' <<<"$needed"; then
        echo "FAIL: $program links SDL2:"
        echo "$needed"
        status=1
    fi
done
[ "$status" = 0 ] && echo "PASS: no program links SDL2"
exit $status
