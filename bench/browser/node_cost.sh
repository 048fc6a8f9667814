#!/usr/bin/env bash
# node_cost.sh BUILD - the cost of one script command in the node build
# (BUILD/web/node, from `make web`) against the native program, for both
# programs, without and with a screenshot to write, and of a byte of
# standard input (host/browser/test/cost.py); x_floor is node over native. Says so and
# passes when there is no web build. On a busy machine pin it:
# taskset -c 6,7 bench/browser/node_cost.sh build
set -u
build=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ ! -x "$build/web/node/dialogdemo" ]; then
    echo "node_cost: no web build in $build/web (make web); skipped"
    exit 0
fi
for program in dialogdemo placeprompt; do
    for extra in "" --screenshot; do
        python3 "$root/host/browser/test/cost.py" --native "$build/bin" --node "$build/web/node" \
            --program $program --groups 100000 --runs 7 $extra |
            sed "s/^/$program${extra:+ (screenshot)}: /; s/node \/ native per command:/x_floor/"
    done
done
# A byte of standard input at placeprompt's line read, from a file and
# through a pipe (read no further than each read asks).
for through in file pipe; do
    python3 "$root/host/browser/test/cost.py" --native "$build/bin" --node "$build/web/node" \
        --stdin $through --groups 200000 --runs 7 |
        sed "s/^/placeprompt (standard input, $through): /; s/node \/ native per byte:/x_floor/"
done
