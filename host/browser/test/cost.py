#!/usr/bin/env python3
"""cost.py - the cost of one script command, natively and in the node build.

Replays a script of N command groups (a click on "Cancel", a click into the
text field, two characters typed and taken back, a move) and of one group,
each run timed as a whole process on the clock (the best of several,
native and node runs interleaved); the difference over the extra commands is the cost per
command. With --screenshot the runs also write DIALOGKIT_SCREENSHOT, which
makes the node build keep a copy of the screen for its outside watch.

    cost.py --native build/bin --node build/web/node [--groups 10000] [--screenshot]
"""
import argparse
import os
import subprocess
import tempfile
import time

GROUP = ['click 125 120', 'click 100 210', 'type ab', 'key Backspace', 'key Backspace',
         'move 300 300']


def script(folder, groups):
    path = os.path.join(folder, 'cost-%d.script' % groups)
    with open(path, 'w') as f:
        f.write('\n'.join(['wait 100'] + GROUP * groups) + '\n')
    return path


def timed(program, cwd, env):
    start = time.perf_counter()
    subprocess.run([program], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--native', required=True, help='the native programs (build/bin)')
    parser.add_argument('--node', required=True, help='the node build (build/web/node)')
    parser.add_argument('--groups', type=int, default=10000)
    parser.add_argument('--runs', type=int, default=7)
    parser.add_argument('--screenshot', action='store_true')
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix='dialogkit-cost-')
    short, long_ = script(folder, 1), script(folder, args.groups)
    commands = (args.groups - 1) * len(GROUP)
    programs = {'native': os.path.abspath(os.path.join(args.native, 'dialogdemo')),
                'node': os.path.abspath(os.path.join(args.node, 'dialogdemo'))}
    best = {(name, s): float('inf') for name in programs for s in (short, long_)}
    for _ in range(args.runs):
        for name, program in programs.items():
            for s in (short, long_):
                env = {k: v for k, v in os.environ.items() if not k.startswith('DIALOGKIT_')}
                env['DIALOGKIT_SCRIPT'] = s
                if args.screenshot:
                    env['DIALOGKIT_SCREENSHOT'] = os.path.join(folder, 'end.png')
                best[name, s] = min(best[name, s], timed(program, args.native, env))
    per = {name: (best[name, long_] - best[name, short]) / commands * 1e6 for name in programs}
    for name in programs:
        print('%-6s start %6.1f ms, %.3f us per command' % (name, best[name, short] * 1e3,
                                                           per[name]))
    print('node / native per command: %.2f' % (per['node'] / per['native']))


if __name__ == '__main__':
    main()
