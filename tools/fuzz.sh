#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build (make fuzz) for a bounded time
# and prints, per target, the executions, executions per second and what was
# found. Exits 1 when any target found a crash, a hang or a broken promise.
#
#   bash tools/fuzz.sh [BUILD]            BUILD defaults to build-fuzz
#
# Settings, from the environment:
#   FUZZ_TIME     seconds each target runs (default 60)
#   FUZZ_WORKERS  fuzzing processes per target, side by side (default 1);
#                 the executions are the sum over them
#   FUZZ_TARGETS  the targets to run (default "script driver toolkit dialogs")
#   FUZZ_TIME_<target>, FUZZ_WORKERS_<target>  the same for one target,
#                 e.g. FUZZ_WORKERS_toolkit=10 for the slowest one
#
# Each target keeps its growing corpus, logs and any crashing input under
# BUILD/fuzz-work/<target>/; the seed corpus in tests/fuzz/corpus is only read.
set -u
build=$(cd "${1:-build-fuzz}" && pwd) || exit 1
root=$(cd "$(dirname "$0")/.." && pwd)
time_each=${FUZZ_TIME:-60}
workers=${FUZZ_WORKERS:-1}
targets=${FUZZ_TARGETS:-script driver toolkit dialogs}

# A setting for one target, else the general one.
setting() {
    local name="${1}_$2"
    echo "${!name:-$3}"
}

# Longest input per target: past the driver file's 4096-byte limit, and
# enough for a few dozen toolkit calls.
max_len() {
    case "$1" in
    driver) echo 6144 ;;
    toolkit) echo 2048 ;;
    *) echo 4096 ;;
    esac
}

for t in $targets; do
    if [ ! -x "$build/tests/fuzz/fuzz_$t" ]; then
        echo "fuzz: $build/tests/fuzz/fuzz_$t is missing (configure with -DDIALOGKIT_FUZZ=ON, clang)" >&2
        exit 1
    fi
done

pids=()
for t in $targets; do
    t_time=$(setting FUZZ_TIME "$t" "$time_each")
    t_workers=$(setting FUZZ_WORKERS "$t" "$workers")
    echo "fuzz: $t for ${t_time}s with $t_workers worker(s)"
    work="$build/fuzz-work/$t"
    mkdir -p "$work/corpus" "$work/artifacts" "$work/logs"
    rm -f "$work/logs"/*.log
    for w in $(seq 1 "$t_workers"); do
        (cd "$work" && exec "$build/tests/fuzz/fuzz_$t" \
            -max_total_time="$t_time" -max_len="$(max_len "$t")" -timeout=10 \
            -rss_limit_mb=2048 -seed="$w" -print_final_stats=1 \
            -artifact_prefix="$work/artifacts/" \
            "$work/corpus" "$root/tests/fuzz/corpus/$t" >"$work/logs/worker-$w.log" 2>&1) &
        pids+=($!)
    done
done
for p in "${pids[@]}"; do wait "$p"; done

status=0
printf '%-8s %14s %10s %8s  %s\n' target executions exec/s corpus result
for t in $targets; do
    work="$build/fuzz-work/$t"
    runs=0 speed=0 found=""
    for log in "$work"/logs/*.log; do
        n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        s=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
        runs=$((runs + ${n:-0}))
        speed=$((speed + ${s:-0}))
        if grep -qE '^(==[0-9]+== ?ERROR|SUMMARY: |fuzz: )' "$log"; then
            found="$found $log"
        fi
    done
    crashes=$(find "$work/artifacts" -type f | wc -l)
    units=$(find "$work/corpus" -type f | wc -l)
    result="no finding"
    if [ -n "$found" ] || [ "$crashes" -gt 0 ]; then
        result="FOUND: see$found, $crashes input(s) in $work/artifacts"
        status=1
    fi
    printf '%-8s %14d %10d %8d  %s\n' "$t" "$runs" "$speed" "$units" "$result"
done
exit $status
