#!/usr/bin/env python3
"""async-paths.py - the functions of a program's wasm that can be on the
stack when the program waits (the import dk_yield), for ASYNCIFY_ONLY.

Reads the text form (wasm-dis) of the program linked without ASYNCIFY and
with its function names, and writes one name a line: every function from
which dk_yield can be reached through direct calls and through indirect
calls, where an indirect call can reach each function of the table with
its signature. ASYNCIFY's own analysis takes an indirect call to reach
every function, which instruments most of the program.

    async-paths.py PROGRAM.wat OUT.txt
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


def may_wait(name):
    """Whether a function can wait through what it calls: the C and C++
    libraries never call back into the program (their indirect calls are
    handlers and callbacks of their own), nor does anything NEVER_WAIT."""
    if name in ('main', '__original_main'):
        return True
    return '(' in name and not name.startswith(LIBRARY) and name.split('(')[0] not in NEVER_WAIT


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
        if not may_wait(unescape(re.sub(r'\.\d+$', '', caller))):
            continue
        targets = set(calls[caller])
        for sig in indirect[caller]:
            targets |= by_signature.get(sig, set())
        for callee in targets:
            callers.setdefault(callee, set()).add(caller)
    reach, todo, why = set(), ['dk_yield'], {}
    while todo:
        name = todo.pop()
        for caller in callers.get(name, ()):
            if caller not in reach:
                reach.add(caller)
                why[caller] = name
                todo.append(caller)
    for name in sys.argv[3:]:  # why NAME waits: its path to dk_yield
        path = [name]
        while path[-1] in why:
            path.append(why[path[-1]])
        print(' <- '.join(unescape(n)[:50] for n in reversed(path)))
    names = sorted({unescape(re.sub(r'\.\d+$', '', n)) for n in reach})
    with open(out, 'w', encoding='utf-8') as f:
        f.write(''.join(n + '\n' for n in names))
    print('async-paths: %d of %d functions' % (len(reach), len(calls)))


if __name__ == '__main__':
    main()
