#!/usr/bin/env python3
"""async-paths.py - the functions of a program's wasm that can be on the
stack when the program waits (the import dk_yield), for ASYNCIFY_ONLY.

Reads the text form (wasm-dis) of the program linked without ASYNCIFY and
with its function names, and writes one name a line: every function from
which dk_yield can be reached through direct calls and through indirect
calls, where an indirect call can reach each function of the table with
its signature. ASYNCIFY's own analysis takes an indirect call to reach
every function, which instruments most of the program.

The list below of functions that never wait is kept by hand: the build
fails when one of them calls a function that waits (it waits after all,
and left uninstrumented would break the unwinding at run time), and the
page test fails when a function missing from it instruments most of the
program (the wasm outgrows its size).

    async-paths.py PROGRAM.wat OUT.txt [NAME...]
"""
import re
import sys

# Functions that never wait, whatever they call (by name, without the
# parameters). Their indirect calls reach the program's body or a poll by
# signature alone: the ends of the program (the stop path, a run-time
# error, a failed check, the streams flushed on the way out), a machine
# entry (the lock, the outside watch, a stop honoured), and the reports to
# the outside watch and the input watch (a drawing, a key put in the
# buffer, a pointer or button change). A function on this list that is
# inlined elsewhere takes nothing with it: its caller is looked at whole.
NEVER_WAIT = {
    'MachineExit', 'Stop', 'RunError', 'dialogkit::MachineFail', 'dialogkit::ExitInputEnded',
    'dialogkit::FlushStreams', 'dialogkit::MachineEntry::Retake',
    'dialogkit::MachineGuard::MachineGuard', 'dialogkit::VideoTouchedRows',
    'dialogkit::KeyBufferPut', 'dialogkit::KeyBufferPutExtended', 'dialogkit::InputCtrlBreak',
    'dialogkit::MouseSetPointerNow', 'dialogkit::MouseSetButtonNow',
    'dialogkit::MachineEntry::MachineEntry', 'dialogkit::VideoTouched',
    # The display opened, closed or asked whether it can be had; the fast
    # kernels chosen at start-up.
    'dialogkit::VideoSetGraphicsMode', 'dialogkit::VideoDisplayAvailable',
    'dialogkit::UseSimdLevel', 'dialogkit::KernelSetup::KernelSetup',
}
LIBRARY = ('std::', 'void std::', 'void* std::', 'operator ', '__cxxabiv1::')


def in_program(name):
    """Whether a function is the program's own: the C and C++ libraries
    never call back into the program (their indirect calls are handlers and
    callbacks of their own)."""
    if name in ('main', '__original_main'):
        return True
    return '(' in name and not name.startswith(LIBRARY)


def never_waits(name):
    return name.split('(')[0] in NEVER_WAIT


def may_wait(name):
    """Whether a function can wait through what it calls."""
    return in_program(name) and not never_waits(name)


def plain(name):
    return unescape(re.sub(r'\.\d+$', '', name))


def reach_of(callers):
    """The functions from which dk_yield can be reached, each with the
    function it calls on the way there."""
    why, todo = {}, ['dk_yield']
    while todo:
        name = todo.pop()
        for caller in callers.get(name, ()):
            if caller not in why:
                why[caller] = name
                todo.append(caller)
    return why


def path(why, name):
    steps = [name]
    while steps[-1] in why:
        steps.append(why[steps[-1]])
    return ' <- '.join(plain(n)[:50] for n in reversed(steps))


NAME = r'\$((?:[^\s()\\]|\\.)+)'


def unescape(name):
    return re.sub(r'\\([0-9a-fA-F]{2})', lambda m: chr(int(m.group(1), 16)), name)


def signature(text):
    params = re.findall(r'\(param (?:\$\S+ )?([^()]*)\)', text)
    results = re.findall(r'\(result ([^()]*)\)', text)
    return (' '.join(' '.join(params).split()), ' '.join(' '.join(results).split()))


def main():
    wat, out = sys.argv[1], sys.argv[2]
    types, funcs, table, calls, indirect = {}, {}, [], {}, {}
    current = None
    for line in open(wat, encoding='utf-8'):
        if line.startswith(' (type '):
            m = re.match(r' \(type ' + NAME + r' \(func(.*)\)\)\s*$', line)
            if m:
                types[m.group(1)] = signature(m.group(2))
        elif line.startswith(' (import ') and '(func ' in line:
            m = re.search(r'\(func ' + NAME + r'(.*)\)\)\s*$', line)
            funcs[m.group(1)] = signature(m.group(2))
            current = None
        elif line.startswith(' (func '):
            m = re.match(r' \(func ' + NAME + r'(.*)$', line)
            current = m.group(1)
            head = m.group(2)
            tm = re.match(r'\s*\(type ' + NAME + r'\)', head)
            funcs[current] = types[tm.group(1)] if tm else signature(head)
            calls[current], indirect[current] = set(), set()
        elif line.startswith(' (elem '):
            table += re.findall(NAME, line[line.index(')') + 1:])
        elif current and line.startswith('  '):
            for callee in re.findall(r'\(call ' + NAME, line):
                calls[current].add(callee)
            for kind in re.findall(r'\(call_indirect (?:\$\S+ )?\(type ' + NAME, line):
                indirect[current].add(types[kind])
        elif not line.startswith('  '):
            current = None
    by_signature = {}
    for name in table:
        by_signature.setdefault(funcs[name], set()).add(name)
    callers = {}
    for caller in calls:
        if not may_wait(plain(caller)):
            continue
        targets = set(calls[caller])
        for sig in indirect[caller]:
            targets |= by_signature.get(sig, set())
        for callee in targets:
            callers.setdefault(callee, set()).add(caller)
    why = reach_of(callers)
    # A function listed as never waiting that calls one that waits (by a
    # direct call: its indirect calls are why it is listed) is listed
    # wrongly: left uninstrumented, it would break the unwinding at run
    # time when it waits.
    wrong = sorted((plain(f), path(why, g)) for f in calls if never_waits(plain(f))
                   for g in calls[f] if g in why or g == 'dk_yield')
    for name, route in wrong:
        print('async-paths: %s is listed as never waiting, but calls %s' % (name, route),
              file=sys.stderr)
    if wrong:
        sys.exit(1)
    for name in sys.argv[3:]:  # why NAME waits: its path to dk_yield
        print(path(why, name))
    reach = set(why)
    names = sorted({plain(n) for n in reach})
    with open(out, 'w', encoding='utf-8') as f:
        f.write(''.join(n + '\n' for n in names))
    print('async-paths: %d of %d functions' % (len(reach), len(calls)))


if __name__ == '__main__':
    main()
