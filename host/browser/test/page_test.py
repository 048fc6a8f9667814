#!/usr/bin/env python3
"""page_test.py - the page in headless chromium against the native headless run.

Serves the web build on 127.0.0.1, drives chromium over the DevTools protocol
(--remote-debugging-pipe) with real mouse and key events through an input
script, and compares every screen the canvas shows at the script's `shot`
lines with the native program's screenshot of the same line, pixel for
pixel; then the exit code on the page and the console text against the
native run's; then the checks of replay_checks.py and layout_checks.py.
pagekit.py has the DevTools client and the page driver, pictures.py the PNG
reading. Standard-library Python only.

    page_test.py --web build/web --native build/bin [--chromium PATH]
"""
import argparse
import functools
import gzip
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading

from layout_checks import first_screen, fullscreen, one_shot, page_text, ratios, refit
from pagekit import (HERE, SOURCE, Chromium, Failures, Page, QuietHandler, native_run,
                     parse_script)
from pictures import compare, read_png_rgb
from replay_checks import (dropped, interactive_trace, loaded_script, pasted, recorded,
                           touch)


def scenario(chromium, base_url, native_bin, scratch, results, name, program, script_text,
             query=''):
    """Replays script_text natively and in the page; every shot, the exit
    code, the console text and the last screen must agree."""
    folder = os.path.join(scratch, name)
    code, stdout = native_run(native_bin, program, script_text, folder)
    chromium.open_page('%s/index.html?program=%s%s' % (base_url, program, query))
    try:
        page = Page(chromium)
        chromium.wait_for('typeof dialogkit == "object" && dialogkit.frames > 0',
                          'the first frame')
        page.settle()

        def on_shot(file, rgb):
            want = os.path.join(folder, file)
            results.check('%s: %s' % (name, file), compare(rgb, read_png_rgb(want)))

        page.run(parse_script(script_text), on_shot)
        chromium.wait_for('dialogkit.exitCode !== null', 'the program to end')
        status = chromium.evaluate('document.getElementById("status").textContent')
        results.check('%s: status' % name,
                      '' if status == 'exit code %d' % code else
                      'page says %r, native exit code %d' % (status, code))
        console = chromium.evaluate('document.getElementById("console").textContent')
        shown = ''
        for ch in stdout:  # the console area shows a backspace as an erase
            shown = shown[:-1] if ch == '\b' else shown + ch
        results.check('%s: console' % name, '' if console == shown else
                      'page console %r, native standard output %r' % (console, stdout))
        end = os.path.join(folder, 'end.png')
        if os.path.exists(end):
            chromium.wait_for('dialogkit.drawn === dialogkit.frames', 'the last frame')
            results.check('%s: last screen' % name, compare(page.screen_rgb(), read_png_rgb(end)))
    finally:
        chromium.close_page()


# Each program's wasm, gzipped as a server sends it, is at most this: a
# function missing from async-paths.py's list of those that never wait
# instruments most of the program for the unwinding and outgrows it.
WASM_GZIP_LIMIT = 60 * 1024


def sizes(web, results):
    for program in ('dialogdemo', 'placeprompt'):
        data = open(os.path.join(web, program + '.wasm'), 'rb').read()
        packed = len(gzip.compress(data, 9))
        print('     %s.wasm: %d bytes, %d gzipped' % (program, len(data), packed))
        results.check('%s.wasm at most %d bytes gzipped' % (program, WASM_GZIP_LIMIT),
                      '' if packed <= WASM_GZIP_LIMIT else '%d bytes gzipped' % packed)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--web', required=True, help='the web build folder (build/web)')
    parser.add_argument('--native', required=True, help='the native programs (build/bin)')
    parser.add_argument('--chromium', default=os.environ.get('CHROMIUM') or
                        shutil.which('chromium') or shutil.which('chromium-browser'))
    args = parser.parse_args()
    if not args.chromium:
        sys.exit('page_test: no chromium on PATH; set CHROMIUM or pass --chromium')

    handler = functools.partial(QuietHandler, directory=os.path.abspath(args.web))
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base_url = 'http://127.0.0.1:%d' % server.server_address[1]

    scratch = tempfile.mkdtemp(prefix='dialogkit-page-')
    chromium = Chromium(args.chromium, os.path.join(scratch, 'profile'))
    results = Failures()
    sizes(args.web, results)
    try:
        run_all(chromium, base_url, args.native, scratch, results)
    finally:
        chromium.close()
    try:
        one_shot(args.chromium, base_url, scratch, results)
        ratios(args.chromium, base_url, scratch, results)
        refit(args.chromium, base_url, scratch, results)
        fullscreen(args.chromium, base_url, scratch, results)
    finally:
        server.shutdown()
    print('page_test: %d passed, %d failed' % (results.passed, results.failed))
    if results.failed == 0:
        shutil.rmtree(scratch, ignore_errors=True)
    else:
        print('page_test: native runs kept in %s' % scratch)
    sys.exit(1 if results.failed else 0)


def spinning(chromium, base_url, native_bin, scratch, results):
    """Without a mouse driver dialogdemo spins without calling the machine:
    the tab keeps answering, says the program is busy, and shows the screen
    the native run leaves."""
    folder = os.path.join(scratch, 'no-mouse')
    native_run(native_bin, 'dialogdemo', 'wait 100\n', folder, {'DIALOGKIT_MOUSE': 'none'})
    chromium.open_page('%s/index.html?program=dialogdemo&DIALOGKIT_MOUSE=none' % base_url)
    try:
        chromium.wait_for('typeof dialogkit == "object" && dialogkit.busy', 'the busy notice')
        watch = chromium.evaluate('document.getElementById("watch").textContent')
        status = chromium.evaluate('document.getElementById("status").textContent')
        results.check('no mouse: busy shown, still running',
                      '' if 'busy' in watch and status == 'running' else
                      'watch %r, status %r' % (watch, status))
        chromium.wait_for('dialogkit.drawn === dialogkit.frames', 'the last frame')
        results.check('no mouse: last screen', compare(Page(chromium).screen_rgb(),
                                                       read_png_rgb(os.path.join(folder,
                                                                                 'end.png'))))
    finally:
        chromium.close_page()


def refused(chromium, base_url, native_bin, scratch, results):
    """A bad setting in the query ends the program before it starts, as
    natively: exit code 2 and the one-line message, in the console area. A
    value with a NUL, which no native environment can hold, is refused whole
    (the NUL shown as U+2400), never read cut at the NUL."""
    def page_end(query):
        chromium.open_page('%s/index.html?program=dialogdemo&%s' % (base_url, query))
        try:
            chromium.wait_for('typeof dialogkit == "object" && dialogkit.exitCode !== null',
                              'the program to end')
            return (chromium.evaluate('document.getElementById("status").textContent'),
                    chromium.evaluate('document.getElementById("console").textContent'))
        finally:
            chromium.close_page()

    cases = [('DIALOGKIT_HEAP', 'lots'), ('DIALOGKIT_MOUSE', 'maybe'), ('DIALOGKIT_SCALE', '9')]
    for name, value in cases:
        env = {k: v for k, v in os.environ.items() if not k.startswith('DIALOGKIT_')}
        env.update({'DIALOGKIT_DISPLAY': 'headless', name: value})
        native = subprocess.run([os.path.abspath(os.path.join(native_bin, 'dialogdemo'))],
                                env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=60)
        status, console = page_end('%s=%s' % (name, value))
        want = native.stderr.decode()
        results.check('%s=%s refused' % (name, value),
                      '' if status == 'exit code %d' % native.returncode and want in console
                      else 'page %r with %r; native %d with %r' % (status, console,
                                                                    native.returncode, want))
    status, console = page_end('DIALOGKIT_HEAP=524288%00junk')
    want = "DIALOGKIT_HEAP: '524288\u2400junk' is not"
    results.check('DIALOGKIT_HEAP with a NUL refused',
                  '' if status == 'exit code 2' and want in console
                  else 'page %r with %r' % (status, console))


def run_all(chromium, base_url, native_bin, scratch, results):
    demo = open(os.path.join(SOURCE, 'examples', 'demo.script')).read()
    scenario(chromium, base_url, native_bin, scratch, results, 'demo', 'dialogdemo', demo)
    scenario(chromium, base_url, native_bin, scratch, results, 'placeprompt', 'placeprompt',
             open(os.path.join(HERE, 'placeprompt.script')).read())
    scenario(chromium, base_url, native_bin, scratch, results, 'release outside', 'dialogdemo',
             open(os.path.join(HERE, 'release-outside.script')).read())
    spinning(chromium, base_url, native_bin, scratch, results)
    refused(chromium, base_url, native_bin, scratch, results)
    loaded_script(chromium, base_url, native_bin, scratch, results)
    dropped(chromium, base_url, native_bin, scratch, results)
    recorded(chromium, base_url, native_bin, scratch, results)
    interactive_trace(chromium, base_url, native_bin, scratch, results)
    pasted(chromium, base_url, native_bin, scratch, results)
    touch(chromium, base_url, native_bin, scratch, results)
    first_screen(chromium, base_url, native_bin, scratch, results)
    page_text(chromium, base_url, results)


if __name__ == '__main__':
    main()
