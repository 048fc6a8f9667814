#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark executables the build made
# (named bench_*), then each bench/*/*.sh script with the build folder.
#   tools/bench.sh [BUILD] [LEVEL...]
# With LEVELs (portable, avx2, avx512) everything runs once per level, with
# DIALOGKIT_SIMD set to it (capped at what the host has, as in a program);
# without, at the level DIALOGKIT_SIMD names, else the host's.
set -u
build=$(cd "${1:-build}" && pwd)
shift $(($# > 0 ? 1 : 0))
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
mapfile -t exes < <(find "$build/bin" "$build/bench" -maxdepth 3 -type f -name 'bench_*' -perm -u+x 2>/dev/null | sort -u)
run_all() {
    local label=${DIALOGKIT_SIMD:+ (DIALOGKIT_SIMD=$DIALOGKIT_SIMD)}
    for exe in "${exes[@]}"; do
        echo "== $(basename "$exe")$label"
        (cd "$build/bin" && "$exe" --benchmark_counters_tabular=true) || status=1
    done
    for script in "$root"/bench/*/*.sh; do
        [ -f "$script" ] || continue
        echo "== $(basename "$script")$label"
        bash "$script" "$build" || status=1
    done
}
if [ $# -eq 0 ]; then
    run_all
else
    for level in "$@"; do
        case $level in
            portable | avx2 | avx512) DIALOGKIT_SIMD=$level run_all ;;
            *) echo "bench.sh: '$level' is not portable, avx2 or avx512" >&2; exit 2 ;;
        esac
    done
fi
exit $status
