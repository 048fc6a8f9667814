#!/usr/bin/env python3
"""cost.py - the cost of one script command, natively and in the node build.

Replays a script of N command groups and one of one group, each run timed
as a whole process on the clock (native and node runs interleaved, the best
of several); the difference over the extra commands is the cost per
command. dialogdemo's group: a click on "Cancel", a click into the text
field, two characters typed and taken back, a move. placeprompt's: the same
typing and a move and click, at its line read (which echoes to standard
output). With --screenshot the runs also write DIALOGKIT_SCREENSHOT, which
a stop from outside would write. With --stdin file or --stdin pipe, the
cost of one byte of standard input instead: placeprompt reads N typed
characters each taken back ("a", Backspace) at its line read, from a file
or through a pipe, with no script. Pin it to processors (taskset) on a busy
machine; the ratio's range over the rounds says how noisy it was.

    cost.py --native build/bin --node build/web/node [--program placeprompt]
            [--groups 10000] [--screenshot] [--stdin file|pipe]
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time

GROUPS = {
    'dialogdemo': ['click 125 120', 'click 100 210', 'type ab', 'key Backspace',
                   'key Backspace', 'move 300 300'],
    'placeprompt': ['type ab', 'key Backspace', 'key Backspace', 'move 300 300',
                    'click 300 300'],
}


def script(folder, group, groups):
    path = os.path.join(folder, 'cost-%d.script' % groups)
    with open(path, 'w') as f:
        f.write('\n'.join(['wait 100'] + group * groups) + '\n')
    return path


def typed(folder, groups):
    path = os.path.join(folder, 'cost-%d.stdin' % groups)
    with open(path, 'wb') as f:
        f.write(b'x' + b'a\b' * groups)
    return path


# Input: a script's path (the program's standard input empty), or with
# Through ('file' or 'pipe') a file of standard input.
def timed(program, cwd, env, input_path, through):
    env = dict(env)
    if not through:
        env['DIALOGKIT_SCRIPT'] = input_path
    start = time.perf_counter()
    if through == 'pipe':
        with open(input_path, 'rb') as f:
            data = f.read()
        start = time.perf_counter()
        subprocess.run([program], cwd=cwd, env=env, input=data,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    else:
        with open(input_path if through else os.devnull, 'rb') as f:
            subprocess.run([program], cwd=cwd, env=env, stdin=f,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--native', required=True, help='the native programs (build/bin)')
    parser.add_argument('--node', required=True, help='the node build (build/web/node)')
    parser.add_argument('--program', choices=sorted(GROUPS), default='dialogdemo')
    parser.add_argument('--groups', type=int, default=10000)
    parser.add_argument('--runs', type=int, default=7)
    parser.add_argument('--screenshot', action='store_true')
    parser.add_argument('--stdin', choices=['file', 'pipe'])
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix='dialogkit-cost-')
    if args.stdin:
        args.program, unit = 'placeprompt', 'byte'
        short, long_ = typed(folder, 1), typed(folder, args.groups)
        commands = (args.groups - 1) * 2
    else:
        group, unit = GROUPS[args.program], 'command'
        short, long_ = script(folder, group, 1), script(folder, group, args.groups)
        commands = (args.groups - 1) * len(group)
    programs = {'native': os.path.abspath(os.path.join(args.native, args.program)),
                'node': os.path.abspath(os.path.join(args.node, args.program))}
    best = {(name, s): float('inf') for name in programs for s in (short, long_)}
    ratios = []
    for _ in range(args.runs):
        per = {}
        for name, program in programs.items():
            took = {}
            for s in (short, long_):
                env = {k: v for k, v in os.environ.items() if not k.startswith('DIALOGKIT_')}
                if args.stdin:
                    env['DIALOGKIT_DISPLAY'] = 'headless'  # standard input as the keyboard
                if args.screenshot:
                    env['DIALOGKIT_SCREENSHOT'] = os.path.join(folder, 'end.png')
                took[s] = timed(program, args.native, env, s, args.stdin)
                best[name, s] = min(best[name, s], took[s])
            per[name] = took[long_] - took[short]
        ratios.append(per['node'] / per['native'])
    per = {name: (best[name, long_] - best[name, short]) / commands * 1e6 for name in programs}
    for name in programs:
        print('%-6s start %6.1f ms, %.3f us per %s' % (name, best[name, short] * 1e3,
                                                      per[name], unit))
    print('rounds: node / native %.2f to %.2f, median %.2f' % (min(ratios), max(ratios),
                                                             statistics.median(ratios)))
    print('node / native per %s: %.2f' % (unit, per['node'] / per['native']))


if __name__ == '__main__':
    main()
