#!/usr/bin/env bash
# idle_latency.sh BUILD - dialogdemo in a window under Xvfb: the CPU it uses
# over 10 s while nothing happens (goal: under 0.3% of one core) and how often
# its threads wake (voluntary context switches; goal: at most 10 a second),
# against an idle baseline (a sleeping process, measured the same way), and the time
# from a press of "Cancel" to its sunken bevel in the window (goal: under one
# display frame, 16.7 ms), measured by the tests' X client over 20 presses.
set -u
build=$(cd "${1:-build}" && pwd)
bin=$build/bin
probe=$build/tests/window/xprobe

skip() {
    echo "idle_latency: skipped: $*"
    exit 0
}
command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed"
[ -x "$probe" ] || skip "no $probe (a build without SDL2 or libx11)"
[ -x "$bin/dialogdemo" ] || skip "no $bin/dialogdemo"

work=$(mktemp -d /tmp/dialogkit-bench.XXXXXX)
xvfb_pid=""
prog_pid=""
cleanup() {
    if [ -n "$prog_pid" ] && kill -0 "$prog_pid" 2>/dev/null; then
        kill -TERM "$prog_pid"
        wait "$prog_pid" 2>/dev/null
    fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "idle_latency: $*"
    exit 1
}

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 1 300); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY

(cd "$bin" && exec env DIALOGKIT_DISPLAY=window DIALOGKIT_SCALE=2 ./dialogdemo >/dev/null 2>&1) &
prog_pid=$!
win=$(timeout 60 xdotool search --sync --limit 1 --name '^dialogdemo$' | head -n1)
[ -n "$win" ] || fail "no dialogdemo window"
# Drawn: the text field is white; the pointer rests over the desktop.
"$probe" wait "$win" 201 421 FFFFFF 30000 || fail "the dialog was not drawn"
xdotool mousemove --window "$win" 1100 800

# ---- idle CPU and wake-ups over 10 s, beside a sleeping baseline ----
# CPU time of every thread of the process, in nanoseconds (the scheduler's
# own accounting, finer than the clock ticks of /proc/PID/stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%d", n}'; }
# Voluntary context switches of every thread of the process: its wake-ups.
wakes() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n + 0}'; }
"$probe" wait "$win" 201 421 FFFFFF 30000 || fail "the dialog went away"
sleep 60 &
base_pid=$!
before=$(cpu_ns "$prog_pid") woke=$(wakes "$prog_pid")
base_before=$(cpu_ns "$base_pid") base_woke=$(wakes "$base_pid")
start=$(date +%s.%N)
sleep 10
after=$(cpu_ns "$prog_pid") woken=$(wakes "$prog_pid")
base_after=$(cpu_ns "$base_pid") base_woken=$(wakes "$base_pid")
end=$(date +%s.%N)
kill "$base_pid" 2>/dev/null
awk -v t=$((after - before)) -v w=$((woken - woke)) -v bt=$((base_after - base_before)) \
    -v bw=$((base_woken - base_woke)) -v s="$start" -v e="$end" 'BEGIN {
    cpu = 100 * t / 1e9 / (e - s); rate = w / (e - s)
    printf "idle CPU of dialogdemo in the window: %.3f%% of one core over %.1f s (baseline %.3f%%; goal < 0.3%%: %s)\n",
        cpu, e - s, 100 * bt / 1e9 / (e - s), cpu < 0.3 ? "met" : "MISSED"
    printf "idle wake-ups: %.1f a second (baseline %.1f; goal <= 10: %s)\n",
        rate, bw / (e - s), rate <= 10 ? "met" : "MISSED"
}'

# ---- press to present: "Cancel" at (125, 125), its top edge at (100, 110) ----
"$probe" latency "$win" 251 251 201 221 555555 20 >"$work/latency" || fail "latency probe failed"
awk '/^mean/ {
    printf "press-to-present latency: mean %.2f ms, max %.2f ms over 20 presses (goal < 16.7 ms: %s)\n",
        $2, $4, $4 < 16.7 ? "met" : "MISSED"
}' "$work/latency"
