#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark executables the build made
# (named bench_*), then each bench/*/*.sh script with the build folder.
set -u
build=$(cd "${1:-build}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
mapfile -t exes < <(find "$build/bin" "$build/bench" -maxdepth 3 -type f -name 'bench_*' -perm -u+x 2>/dev/null | sort -u)
for exe in "${exes[@]}"; do
    echo "== $(basename "$exe")"
    (cd "$build/bin" && "$exe" --benchmark_counters_tabular=true) || status=1
done
for script in "$root"/bench/*/*.sh; do
    [ -f "$script" ] || continue
    echo "== $(basename "$script")"
    bash "$script" "$build" || status=1
done
exit $status
