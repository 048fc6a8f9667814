#!/usr/bin/env bash
# window_test.sh SESSION BINDIR XPROBE - the programs in a real window under
# Xvfb, used as a person would: xdotool moves the pointer, presses buttons
# and types; xprobe reads the window's pixels and closes it. Every step waits
# for what it expects to see (a pixel, a trace line, the program's end) with
# a generous time-out, never for a fixed time.
#
# Sessions: dialog (scale 2: buttons, close box, text field, "Okay"),
# scale1 (pointer mapping at scale 1 and letterboxed, closing the window),
# placeprompt, focus (a held button reads as up when the focus goes),
# signal (SIGTERM), ctrlbreak, paste (Ctrl+Shift+V, and the key codes of
# extended and control keys), record (record, then replay headless to the
# same screen; a paste larger than the type-ahead buffer), scriptrecord (a
# scripted window run records the script's input, not the host's), spin (a
# program that never polls: the machine's watchdog keeps the window alive),
# shotkey (Ctrl+F5 saves the screen, and a recording takes its shot
# there), lost (the X server goes away), nowm (F11 and Alt+Enter with no window manager: the window keeps its size
# and the pointer its mapping), makerun (tools/run.sh's line of host keys),
# nodisplay (no window to be had: the graphics error, or headless by
# default). Under a window manager (openbox), as fullscreen and the minimum
# size need one: desktop (a DIALOGKIT_SCALE too large is lowered; Alt+Enter
# and F11 toggle fullscreen; the minimum size) and bigdesktop (the default
# scale is the largest whose window and frame fit). With
# DIALOGKIT_KEEP=FOLDER a failing session leaves its trace, output,
# screenshots and script there.
set -u
session=$1
bin=$(cd "$2" && pwd)
probe=$3

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIP: Xvfb is not installed (tools/setup.sh installs it)"
    exit 77
fi
if ! command -v xdotool >/dev/null 2>&1; then
    echo "FAIL: xdotool is not installed (tools/setup.sh installs it)"
    exit 1
fi

# The sessions that need a window manager, and the screen of each.
wm=no
screen=1600x1200
case "$session" in
desktop) wm=yes ;;
bigdesktop)
    wm=yes
    # Scale 4 (2560 x 1920) fits with openbox's frame (26 pixels high), but
    # not with the title bar room guessed before the frame is known.
    screen=2600x1955
    ;;
esac
if [ "$wm" = yes ] && ! command -v openbox >/dev/null 2>&1; then
    echo "FAIL: openbox is not installed (tools/setup.sh test installs it)"
    exit 1
fi

# xdotool reads the text it types in the locale's encoding: the tools run in
# a UTF-8 locale, whatever the caller's environment sets (often none). The
# programs run with no locale at all unless a session names one (start).
tool_locale=C.UTF-8
xdotool() { LC_ALL=$tool_locale command xdotool "$@"; }
locale_vars=()
for v in $(env | sed -n 's/^\(LANG\|LANGUAGE\|LC_[A-Z_]*\)=.*/\1/p'); do locale_vars+=(-u "$v"); done

work=$(mktemp -d /tmp/dialogkit-window.XXXXXX)
xvfb_pid=""
wm_pid=""
prog_pid=""
clip_pid=""
cleanup() {
    if [ -n "$clip_pid" ]; then kill "$clip_pid" 2>/dev/null; fi
    if [ -n "$prog_pid" ] && kill -0 "$prog_pid" 2>/dev/null; then kill -KILL "$prog_pid"; fi
    if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    # The program is stopped first, so its trace is complete.
    if [ -n "$prog_pid" ] && kill -0 "$prog_pid" 2>/dev/null; then
        kill -TERM "$prog_pid"
        wait "$prog_pid"
        prog_pid=""
    fi
    echo "FAIL ($session): $*"
    for f in out err; do
        [ -s "$work/$f" ] && { echo "--- program std$f:"; tail -c 2000 "$work/$f"; }
    done
    [ -s "$work/trace" ] && { echo "--- end of trace:"; tail -5 "$work/trace"; }
    if [ -n "${DIALOGKIT_KEEP:-}" ]; then cp -r "$work" "$DIALOGKIT_KEEP"; fi
    exit 1
}

# ---- no display: SDL would fall back to an offscreen driver; a window is
# then not to be had, and graphics mode cannot be entered ----
if [ "$session" = nodisplay ]; then
    # No DISPLAY at all, and one naming a display where no server runs (no
    # lock file or socket of another run's server there).
    none=$((9000 + $$ % 900))
    while [ -e "/tmp/.X$none-lock" ] || [ -e "/tmp/.X11-unix/X$none" ]; do none=$((none + 1)); done
    for display in "" ":$none"; do
        if [ -z "$display" ]; then unset DISPLAY; else export DISPLAY="$display"; fi
        (cd "$bin" && exec env -u WAYLAND_DISPLAY DIALOGKIT_DISPLAY=window \
            ./dialogdemo >"$work/out" 2>"$work/err" </dev/null)
        rc=$?
        [ "$rc" = 1 ] || fail "DISPLAY='$display': exit code $rc, expected 1"
        grep -qx "BGI Error: Graphics not initialized (use InitGraph)" "$work/out" ||
            fail "DISPLAY='$display': no graphics error message"
        # Without DIALOGKIT_DISPLAY the run is headless instead.
        (cd "$bin" && echo | env -u WAYLAND_DISPLAY -u DIALOGKIT_DISPLAY \
            ./placeprompt >"$work/out" 2>"$work/err")
        rc=$?
        [ "$rc" = 0 ] || fail "DISPLAY='$display': headless placeprompt exit code $rc"
        # Probing for a display prints nothing of the window systems' own.
        (cd "$bin" && exec env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR DIALOGKIT_DISPLAY=window \
            ./dialogdemo >"$work/out" 2>"$work/err" </dev/null)
        grep -q XDG_RUNTIME_DIR "$work/out" "$work/err" &&
            fail "DISPLAY='$display': the probe printed: $(cat "$work/err")"
    done
    echo "PASS ($session)"
    exit 0
fi

# ---- the X server: Xvfb picks a free display and names it when ready ----
# (-displayfd takes the first display number whose lock file it can create,
# so runs side by side, of this suite or anyone else's, never share one.)
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 300); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
if [ "$wm" = yes ]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    "$probe" wm 0 30000 || { cat "$work/openbox.log"; fail "openbox did not start"; }
fi

# ---- the program ----
# start NAME [VAR=VALUE ...]: runs NAME in the window from $run (build/bin,
# where the driver file lies), with trace and screenshot into the work
# folder. The title is the program's name, followed by the line typed so far
# while the console reads one. Keys go to the window with the focus, never
# by xdotool's --window (synthetic events, which a program may ignore).
run=$bin
start() {
    local name=$1
    shift
    rm -f "$work/trace" "$work/shot.png"
    (cd "$run" && exec env "${locale_vars[@]}" DIALOGKIT_DISPLAY=window DIALOGKIT_TRACE="$work/trace" \
        DIALOGKIT_SCREENSHOT="$work/shot.png" "$@" "./$name" >"$work/out" 2>"$work/err") &
    prog_pid=$!
    win=$(timeout 60 xdotool search --sync --limit 1 --name "^$name(: .*)?\$") ||
        fail "no window named $name"
    win=$(echo "$win" | head -n1)
    if [ "$wm" = yes ]; then
        xdotool windowactivate --sync "$win" || fail "windowactivate"
    else
        xdotool windowfocus --sync "$win" || fail "windowfocus"
    fi
}

# size_is WxH: the window's size becomes WxH.
size_is() {
    local geometry=""
    for _ in $(seq 1 300); do
        geometry=$(xdotool getwindowgeometry "$win" | sed -n 's/ *Geometry: //p')
        [ "$geometry" = "$1" ] && return 0
        sleep 0.05
    done
    fail "the window is $geometry, expected $1"
}

# title_is TEXT: the window's title becomes TEXT.
title_is() {
    local title=""
    for _ in $(seq 1 300); do
        title=$(xdotool getwindowname "$win")
        [ "$title" = "$1" ] && return 0
        sleep 0.05
    done
    fail "the title is '$title', expected '$1'"
}

# clipboard TEXT: xprobe owns the clipboard with TEXT until clipboard_done.
clipboard() {
    "$probe" clipboard 0 "$1" 60000 >"$work/clipboard" &
    clip_pid=$!
    for _ in $(seq 1 300); do
        grep -q ready "$work/clipboard" && return 0
        sleep 0.1
    done
    fail "xprobe did not take the clipboard"
}
clipboard_done() {
    kill "$clip_pid"
    wait "$clip_pid" 2>/dev/null
    clip_pid=""
}

# finish CODE: the program ends with exit code CODE.
finish() {
    local code=$1 rc
    for _ in $(seq 1 600); do
        kill -0 "$prog_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$prog_pid" 2>/dev/null && fail "the program did not end"
    wait "$prog_pid"
    rc=$?
    prog_pid=""
    [ "$rc" = "$code" ] || fail "exit code $rc, expected $code"
    tail -n1 "$work/trace" | grep -qx "exit $code" || fail "the trace does not end with 'exit $code'"
}

# ---- what the window shows, in framebuffer pixels at scale $scale ----
scale=2
ox=0
oy=0
wx() { echo $((ox + $1 * scale + scale / 2)); }
wy() { echo $((oy + $1 * scale + scale / 2)); }
# expect X Y RRGGBB: framebuffer pixel (X, Y) turns RRGGBB in the window.
expect() {
    "$probe" wait "$win" "$(wx "$1")" "$(wy "$2")" "$3" 30000 || fail "pixel ($1, $2) is not $3"
}
# expect_all X1 Y1 X2 Y2 RRGGBB: every window pixel of the box has the colour.
expect_all() {
    local n want
    want=$((($3 - $1 + 1) * ($4 - $2 + 1) * scale * scale))
    n=$("$probe" count "$win" $((ox + $1 * scale)) $((oy + $2 * scale)) \
        $((ox + $3 * scale + scale - 1)) $((oy + $4 * scale + scale - 1)) "$5")
    [ "$n" = "$want" ] || fail "box ($1, $2)-($3, $4): $n of $want pixels are $5"
}
# expect_some X1 Y1 X2 Y2 RRGGBB: some pixel of the box turns the colour.
expect_some() {
    "$probe" waitcount "$win" $((ox + $1 * scale)) $((oy + $2 * scale)) \
        $((ox + $3 * scale + scale - 1)) $((oy + $4 * scale + scale - 1)) "$5" 30000 ||
        fail "no $5 in ($1, $2)-($3, $4)"
}
# move X Y: the host pointer over framebuffer pixel (X, Y).
move() { xdotool mousemove --window "$win" "$(wx "$1")" "$(wy "$2")" || fail "mousemove"; }
down() { xdotool mousedown 1 || fail "mousedown"; }
up() { xdotool mouseup 1 || fail "mouseup"; }

# trace_has PATTERN: a trace line matches the extended regular expression.
# (The trace is searched whole, so each session looks for each pointer
# position and key once only.)
trace_has() {
    for _ in $(seq 1 600); do
        grep -qE -e "$1" "$work/trace" 2>/dev/null && return 0
        kill -0 "$prog_pid" 2>/dev/null || break
        sleep 0.05
    done
    grep -qE -e "$1" "$work/trace" 2>/dev/null || fail "no trace line matches '$1'"
}
# pointer_at X Y: with the host pointer over (X, Y), the driver reports it.
pointer_at() {
    move "$1" "$2"
    trace_has "$(printf -- '-> AX=0003 BX=0000 CX=%04X DX=%04X$' "$1" "$2")"
}
# The dialog drawn: the text field white, "Cancel" raised (white top edge).
dialog_drawn() {
    expect 100 210 FFFFFF
    expect 100 110 FFFFFF
    expect 200 150 00AAAA
}

# ---- sessions ----
case "$session" in
dialog)
    start dialogdemo DIALOGKIT_SCALE=2
    dialog_drawn
    for p in "0 0" "639 479" "123 45" "321 239" "1 478"; do pointer_at $p; done
    # "Cancel": sunken while held (dark grey top edge), raised at the release.
    move 125 125
    down
    expect 100 110 555555
    trace_has '-> AX=0003 BX=0001 CX=007D DX=007D$'
    up
    expect 100 110 FFFFFF
    # The close box: dark grey while held; at the release the desktop.
    move 41 60
    down
    expect 40 58 555555
    expect_all 36 53 47 67 555555
    expect 200 150 00AAAA
    up
    expect 200 150 0000AA
    expect 100 80 FFFFFF
    # The text field comes back at a click, green; typed keys show in black.
    move 100 210
    down
    expect 60 200 00AA00
    up
    xdotool type --delay 60 "Hi" || fail "type"
    expect_some 68 208 75 215 000000
    expect_some 76 208 83 215 000000
    xdotool key Return || fail "key Return"
    expect 60 200 555555
    # "Okay" ends the program.
    move 105 90
    down
    up
    finish 0
    [ -e "$work/shot.png" ] && fail "a screenshot after graphics mode ended"
    ;;
scale1)
    start dialogdemo DIALOGKIT_SCALE=1
    scale=1
    geometry=$(xdotool getwindowgeometry "$win" | grep Geometry)
    echo "$geometry" | grep -q '640x480' || fail "window is not 640x480: $geometry"
    dialog_drawn
    for p in "0 0" "639 479" "77 301" "319 241"; do pointer_at $p; done
    # Resized to 1000 x 600: the screen at scale 1 in the middle, black around.
    xdotool windowsize "$win" 1000 600 || fail "windowsize"
    ox=180
    oy=60
    expect 100 210 FFFFFF
    "$probe" wait "$win" 5 5 000000 30000 || fail "no black border at (5, 5)"
    "$probe" wait "$win" 995 595 000000 30000 || fail "no black border at (995, 595)"
    for p in "1 2" "638 477" "250 350"; do pointer_at $p; done
    # The black border maps to the nearest edge.
    xdotool mousemove --window "$win" 3 300 || fail "mousemove"
    trace_has '-> AX=0003 BX=0000 CX=0000 DX=00F0$'
    # Closing the window: exit 255 with the screenshot of the dialog.
    "$probe" close "$win" || fail "close"
    finish 255
    [ -s "$work/shot.png" ] || fail "no screenshot after the window was closed"
    ;;
placeprompt)
    # With no locale and with a UTF-8 one the program reads the same keys,
    # shows the same title and screen and writes the same output. The é has
    # a key of its own: one xdotool bound only while it pressed it would
    # read as nothing when the program takes the press late.
    "$probe" bind 0 eacute || fail "bind eacute"
    for locale in none C.UTF-8; do
        if [ "$locale" = none ]; then start placeprompt; else start placeprompt LC_ALL=$locale; fi
        expect_some 10 460 265 467 FFFFFF
        # The line as typed so far shows in the title.
        title_is "placeprompt: _"
        xdotool type --delay 60 "dé" || fail "type"
        title_is "placeprompt: dé_"
        trace_has '^key 0x82$'
        xdotool key BackSpace || fail "key BackSpace"
        title_is "placeprompt: d_"
        xdotool key Return || fail "key Return"
        finish 0
        grep -q "d" "$work/out" || fail "the typed line was not echoed"
        grep -qx "key 0x64" "$work/trace" || fail "the key is not in the trace"
        [ -s "$work/shot.png" ] || fail "no screenshot: graphics mode should still be on"
        grep '^key ' "$work/trace" >"$work/keys.$locale"
        for f in out err shot.png; do cp "$work/$f" "$work/$f.$locale"; done
    done
    for f in keys out err shot.png; do
        cmp -s "$work/$f.none" "$work/$f.C.UTF-8" || fail "$f differs between no locale and C.UTF-8"
    done
    ;;
focus)
    # "Cancel" held; the window loses the focus: the button reads as up.
    start dialogdemo
    dialog_drawn
    move 125 125
    down
    expect 100 110 555555
    "$probe" unfocus 0 || fail "unfocus"
    expect 100 110 FFFFFF
    up
    "$probe" close "$win" || fail "close"
    finish 255
    ;;
signal)
    start dialogdemo
    dialog_drawn
    kill -TERM "$prog_pid"
    finish 255
    [ -s "$work/shot.png" ] || fail "no screenshot after SIGTERM"
    ;;
ctrlbreak)
    start dialogdemo
    dialog_drawn
    move 100 210
    down
    expect 60 200 00AA00
    up
    xdotool key ctrl+Pause || fail "key ctrl+Pause"
    finish 255
    grep -q '\^C' "$work/out" || fail "no ^C on standard output"
    ;;
paste)
    start dialogdemo
    dialog_drawn
    move 100 210
    down
    expect 60 200 00AA00
    up
    # The clipboard, owned by xprobe, typed by Ctrl+Shift+V.
    clipboard "Past$(printf '\303\251') me"
    xdotool key ctrl+shift+v || fail "key ctrl+shift+v"
    expect_some 124 208 131 215 000000
    clipboard_done
    # Extended keys as 0 and the scan code, Ctrl+letter, Tab, Escape.
    xdotool key Up F12 ctrl+a Tab Escape Home Return || fail "key"
    expect 60 200 555555
    move 105 90
    down
    up
    finish 0
    keys=$(grep '^key ' "$work/trace" | sed 's/^key 0x//' | tr '\n' ' ')
    [ "$keys" = "50 61 73 74 82 20 6D 65 00 48 00 86 01 09 1B 00 47 0D " ] || fail "keys read: $keys"
    ;;
spin)
    # Drawn after its last machine call: only the watchdog's poll shows it.
    start spinner DIALOGKIT_SCALE=1
    scale=1
    expect 320 240 FFFF55
    "$probe" close "$win" || fail "close"
    finish 255
    [ -s "$work/shot.png" ] || fail "no screenshot after the window was closed"
    ;;
record)
    start dialogdemo DIALOGKIT_RECORD="$work/session.script"
    dialog_drawn
    move 125 125
    down
    expect 100 110 555555
    up
    expect 100 110 FFFFFF
    move 41 60
    down
    expect 40 58 555555
    up
    expect 200 150 0000AA
    move 100 210
    down
    expect 60 200 00AA00
    up
    xdotool type --delay 60 "ok" || fail "type"
    expect_some 76 208 83 215 000000
    xdotool key Return || fail "key Return"
    expect 60 200 555555
    # A paste of 200 characters: the type-ahead buffer takes 128, and the
    # recording has those.
    move 100 210
    down
    expect 60 200 00AA00
    up
    clipboard "$(printf 'abcdefghij%.0s' $(seq 1 20))"
    xdotool key ctrl+shift+v || fail "key ctrl+shift+v"
    trace_has '^key 0x68$'
    clipboard_done
    xdotool key Return || fail "key Return"
    expect 60 200 555555
    move 300 400
    pointer_at 300 400
    "$probe" close "$win" || fail "close"
    finish 255
    pasted=$(sed -n 's/^type //p' "$work/session.script" | tr -d '\n' | wc -c)
    [ "$pasted" = 128 ] || { cat "$work/session.script"; fail "$pasted pasted keys recorded"; }
    # The clicks on "Cancel" and the close box are presses of their captions.
    [ "$(grep -E '^press ' "$work/session.script" | tr '\n' ' ')" = "press Cancel press Dialog Box " ] ||
        { cat "$work/session.script"; fail "the clicks on captioned controls are not presses"; }
    cp "$work/shot.png" "$work/window.png"
    # The script replays headless to the same screen (ending at its end).
    (cd "$bin" && DIALOGKIT_DISPLAY=headless DIALOGKIT_SCRIPT="$work/session.script" \
        DIALOGKIT_SCREENSHOT="$work/replay.png" ./dialogdemo >"$work/out" 2>"$work/err")
    rc=$?
    [ "$rc" = 3 ] || { cat "$work/session.script"; fail "replay exit code $rc, expected 3"; }
    cmp -s "$work/window.png" "$work/replay.png" ||
        { cat "$work/session.script"; fail "the replay's screen differs from the window's"; }
    ;;
scriptrecord)
    # A scripted window run: the script's input is recorded, and the host's
    # keys and clicks, which the machine ignores, are not.
    printf 'wait 100\nclick 100 210\ntype ab\nkey Enter\nwait 60000\n' >"$work/in.script"
    start dialogdemo DIALOGKIT_SCRIPT="$work/in.script" DIALOGKIT_RECORD="$work/session.script"
    # The script has played when the program has ended the field's edit and
    # the last line's wait has begun. (The window's first frame is black
    # and the field's edge dark grey before the edit as after it: pixels
    # alone would be seen before the script has typed anything.)
    dialog_drawn
    trace_has '^toolkit field 1 edit ended "ab"$'
    trace_has '^script 5: wait 60000$'
    expect_some 68 208 75 215 000000
    expect 60 200 555555
    xdotool type --delay 60 "zz" || fail "type"
    xdotool key Up || fail "key Up"
    move 125 125
    down
    up
    "$probe" close "$win" || fail "close"
    finish 255
    cp "$work/shot.png" "$work/window.png"
    got=$(grep -Ev '^(#|wait )' "$work/session.script" | tr '\n' ' ')
    [ "$got" = "move 100 210 down left up left key a key b key Enter " ] ||
        { cat "$work/session.script"; fail "recorded: $got"; }
    (cd "$bin" && DIALOGKIT_DISPLAY=headless DIALOGKIT_SCRIPT="$work/session.script" \
        DIALOGKIT_SCREENSHOT="$work/replay.png" ./dialogdemo >"$work/out" 2>"$work/err")
    cmp -s "$work/window.png" "$work/replay.png" ||
        { cat "$work/session.script"; fail "the replay's screen differs from the window's"; }
    ;;
shotkey)
    # Ctrl+F5 saves the screen in the current folder under the first free
    # name, names it with the folder's full path, and the program never sees
    # the key.
    run="$work/run"
    mkdir "$run" && cp -r "$bin/dialogdemo" "$bin/vga16.drv" "$bin/bgi" "$run/" || fail "copy"
    echo keep >"$run/dialogdemo-1.png"
    start dialogdemo DIALOGKIT_RECORD="$work/session.script"
    dialog_drawn
    xdotool key ctrl+F5 || fail "key ctrl+F5"
    for _ in $(seq 1 300); do
        grep -q 'dialogdemo-2.png' "$work/err" && break
        sleep 0.05
    done
    grep -qxF "dialogkit: the screen is saved as $(cd "$run" && pwd -P)/dialogdemo-2.png" "$work/err" ||
        fail "no message naming dialogdemo-2.png with its folder: $(cat "$work/err")"
    "$probe" close "$win" || fail "close"
    finish 255
    [ "$(cat "$run/dialogdemo-1.png")" = keep ] || fail "dialogdemo-1.png was overwritten"
    cmp -s "$run/dialogdemo-2.png" "$work/shot.png" || fail "the saved screen differs"
    grep -q '^key ' "$work/trace" && fail "Ctrl+F5 reached the program"
    # The recording takes the same shot there, and its replay the same picture.
    grep -qx 'shot dialogdemo-2.png' "$work/session.script" ||
        { cat "$work/session.script"; fail "no shot line recorded for Ctrl+F5"; }
    (cd "$bin" && DIALOGKIT_DISPLAY=headless DIALOGKIT_SCRIPT="$work/session.script" \
        ./dialogdemo >"$work/out" 2>"$work/err")
    cmp -s "$run/dialogdemo-2.png" "$work/dialogdemo-2.png" ||
        { cat "$work/session.script"; fail "the replay's shot differs from the saved screen"; }
    ;;
lost)
    # The X server goes away: the run ends through the stop path with exit
    # code 5, the trace and the recording complete, the screenshot written.
    start dialogdemo DIALOGKIT_RECORD="$work/session.script"
    dialog_drawn
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    finish 5
    grep -qx "dialogkit: the connection to the display was lost" "$work/err" ||
        fail "no message about the lost display"
    [ -s "$work/shot.png" ] || fail "no screenshot after the display was lost"
    tail -n1 "$work/session.script" | grep -qx "# end: the display was lost" ||
        fail "the recording does not end with the display lost"
    ;;
desktop)
    # A scale whose window does not fit the desktop (1600 x 1200) is lowered,
    # with one line naming DIALOGKIT_SCALE.
    start dialogdemo DIALOGKIT_SCALE=3
    size_is 1280x960
    dialog_drawn
    [ "$(grep -c DIALOGKIT_SCALE "$work/err")" = 1 ] &&
        grep -qx "DIALOGKIT_SCALE=3 does not fit the desktop: scale 2 is used" "$work/err" ||
        fail "no single line about DIALOGKIT_SCALE: $(cat "$work/err")"
    # Alt+Enter: desktop fullscreen, the screen at scale 2 in the middle.
    xdotool key alt+Return || fail "key alt+Return"
    size_is 1600x1200
    ox=160
    oy=120
    dialog_drawn
    "$probe" wait "$win" 5 5 000000 30000 || fail "no black border at (5, 5)"
    pointer_at 17 33
    # F11: back to the window; and once more fullscreen and back.
    xdotool key F11 || fail "key F11"
    size_is 1280x960
    ox=0
    oy=0
    dialog_drawn
    xdotool key F11 || fail "key F11"
    size_is 1600x1200
    xdotool key alt+KP_Enter || fail "key alt+KP_Enter"
    size_is 1280x960
    # The window does not shrink below 640 x 480, and the screen keeps every
    # row at scale 1.
    xdotool windowsize "$win" 300 200 || fail "windowsize"
    size_is 640x480
    scale=1
    dialog_drawn
    "$probe" close "$win" || fail "close"
    finish 255
    grep -q '^key ' "$work/trace" && fail "a fullscreen key reached the program"
    ;;
nowm)
    # F11 with no window manager: nothing makes the window fullscreen, so it
    # keeps its size, shows the screen as before, and the pointer maps from
    # that size; a second F11 leaves it so.
    start dialogdemo DIALOGKIT_SCALE=1
    scale=1
    dialog_drawn
    # (Each time at other positions: the trace is searched whole.)
    for round in "F11 100 210 639 479" "alt+Return 3 4 321 123"; do
        set -- $round
        xdotool key "$1" || fail "key $1"
        pointer_at "$2" "$3"
        pointer_at "$4" "$5"
        size_is 640x480
        dialog_drawn
        expect_all 0 0 9 9 0000AA
    done
    "$probe" close "$win" || fail "close"
    finish 255
    grep -q '^key ' "$work/trace" && fail "a fullscreen key reached the program"
    [ "$(cat "$work/err")" = "dialogkit: no window manager here makes windows fullscreen: the window keeps its size" ] ||
        fail "not one line about fullscreen: $(cat "$work/err")"
    ;;
makerun)
    # make run's way in: one line with the host keys and how to quit, the
    # window, and a closed window counted as a normal end.
    (exec bash "$(dirname "$0")/../../tools/run.sh" "$bin/.." dialogdemo >"$work/out" 2>"$work/err") &
    prog_pid=$!
    win=$(timeout 60 xdotool search --sync --limit 1 --name '^dialogdemo$') || fail "no window"
    win=$(echo "$win" | head -n1)
    [ "$(head -n1 "$work/out")" = "run: dialogdemo in a window: Alt+Enter or F11 fullscreen, Ctrl+F5 saves the screen, Ctrl+Shift+V pastes; close the window or press Ctrl+C here to quit" ] ||
        fail "no line with the host keys: $(cat "$work/out")"
    "$probe" close "$win" || fail "close"
    wait "$prog_pid"
    rc=$?
    prog_pid=""
    [ "$rc" = 0 ] || fail "run.sh exit code $rc, expected 0"
    [ "$(tail -n1 "$work/out")" = "run: dialogdemo was stopped: window closed, Ctrl+C or Ctrl-Break (exit code 255)" ] ||
        fail "the end is not named: $(cat "$work/out")"
    ;;
bigdesktop)
    # The default scale is the largest whose window and frame fit.
    start dialogdemo
    size_is 2560x1920
    scale=4
    dialog_drawn
    "$probe" close "$win" || fail "close"
    finish 255
    [ -s "$work/err" ] && fail "unexpected output: $(cat "$work/err")"
    ;;
*)
    echo "unknown session $session"
    exit 2
    ;;
esac
echo "PASS ($session)"
