#!/usr/bin/env bash
# run.sh BUILD PROGRAM [OUT] - runs a built program (dialogdemo or
# placeprompt) from BUILD/bin, where its driver file vga16.drv lies (and in
# bin/bgi).
#
# With a display (DISPLAY or WAYLAND_DISPLAY set) and a build with the SDL2
# window backend, the program opens its window. Otherwise it runs headless,
# driven by its example script from examples/, copied into OUT (default
# BUILD/run/); the screenshots land there, and the script prints where.
set -u
build=$(cd "${1:-build}" && pwd) || exit 1
program=${2:-dialogdemo}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$build/bin"
exe="$bin/$program"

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
    cd "$bin" && DIALOGKIT_DISPLAY=window "./$program"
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
echo "run: $program ended with exit code $status"
written=()
for shot in "${shots[@]}"; do [ -f "$out/$shot" ] && written+=("$shot"); done
if [ ${#written[@]} -gt 0 ]; then
    echo "run: screenshots in $out/:"
    printf '  %s\n' "${written[@]}"
else
    echo "run: no screenshots were written in $out/"
fi
exit $status
