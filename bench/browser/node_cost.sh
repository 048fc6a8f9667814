#!/usr/bin/env bash
# node_cost.sh BUILD - the cost of one script command in the node build
# (BUILD/web/node, from `make web`) against the native program, without and
# with a screenshot to write (host/browser/test/cost.py); x_floor is node
# over native. Says so and passes when there is no web build.
set -u
build=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ ! -x "$build/web/node/dialogdemo" ]; then
    echo "node_cost: no web build in $build/web (make web); skipped"
    exit 0
fi
for extra in "" --screenshot; do
    python3 "$root/host/browser/test/cost.py" --native "$build/bin" --node "$build/web/node" \
        --groups 30000 --runs 9 $extra | sed "s/^node \/ native per command:/x_floor${extra:+ (screenshot)}:/"
done
