#!/usr/bin/env python3
"""page_test.py - the page in headless chromium against the native headless run.

Serves the web build on 127.0.0.1, drives chromium over the DevTools protocol
(--remote-debugging-pipe) with real mouse and key events through an input
script, and compares every screen the canvas shows at the script's `shot`
lines with the native program's screenshot of the same line, pixel for
pixel; then the exit code on the page and the console text against the
native run's. Standard-library Python only.

    page_test.py --web build/web --native build/bin [--chromium PATH]
"""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, '..', '..', '..'))
WIDTH, HEIGHT = 640, 480
# Generous: the page settles in milliseconds; only a broken build waits.
SETTLE_LIMIT = 20.0


# ---- PNG reading (the native screenshots) ----
def read_png_rgb(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    at, idat, palette, header = 8, b'', None, None
    while at < len(data):
        size = int.from_bytes(data[at:at + 4], 'big')
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + size]
        if kind == b'IHDR':
            header = body
        elif kind == b'PLTE':
            palette = body
        elif kind == b'IDAT':
            idat += body
        at += 12 + size
    width, height = int.from_bytes(header[0:4], 'big'), int.from_bytes(header[4:8], 'big')
    depth = header[8]
    assert (width, height, header[9]) == (WIDTH, HEIGHT, 3) and depth in (4, 8), path
    stride = WIDTH * depth // 8
    raw = zlib.decompress(idat)
    rgb = bytearray(WIDTH * HEIGHT * 3)
    above = bytearray(stride)
    for y in range(HEIGHT):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        assert kind in (0, 2), 'filter %d (the writers use none and up) at %s' % (kind, path)
        if kind == 2:
            for i in range(stride):
                row[i] = (row[i] + above[i]) & 0xff
        above = row
        for x in range(WIDTH):
            index = row[x] if depth == 8 else (row[x // 2] >> (4 - 4 * (x % 2))) & 15
            rgb[(y * WIDTH + x) * 3:(y * WIDTH + x) * 3 + 3] = palette[index * 3:index * 3 + 3]
    return bytes(rgb)


def compare(got, want):
    """'' when equal, else how many pixels differ and the first one."""
    if got == want:
        return ''
    diff = [i for i in range(0, len(want), 3) if got[i:i + 3] != want[i:i + 3]]
    first = diff[0] // 3
    return '%d pixels differ, first at (%d, %d): %s, native %s' % (
        len(diff), first % WIDTH, first // WIDTH, got[diff[0]:diff[0] + 3].hex(),
        want[diff[0]:diff[0] + 3].hex())


# ---- input scripts ----
def parse_script(text):
    steps = []
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith('#'):
            continue
        word, _, rest = line.partition(' ')
        if word == 'click':
            args = rest.split()
            button = args[2] if len(args) > 2 else 'left'
            steps += [('move', int(args[0]), int(args[1])), ('down', button), ('up', button)]
        elif word == 'move':
            x, y = rest.split()
            steps.append(('move', int(x), int(y)))
        elif word in ('down', 'up', 'key', 'shot'):
            steps.append((word, rest.strip()))
        elif word == 'type':
            steps.append(('type', rest))
        elif word == 'wait':
            steps.append(('wait', int(rest)))
        else:
            raise ValueError('page_test: no page step for %r' % line)
    return steps


# ---- the native run ----
def native_run(bin_dir, program, script_text, folder, env_extra=None):
    os.makedirs(folder, exist_ok=True)
    shutil.copy(os.path.join(bin_dir, 'vga16.drv'), folder)
    os.makedirs(os.path.join(folder, 'bgi'), exist_ok=True)
    shutil.copy(os.path.join(bin_dir, 'vga16.drv'), os.path.join(folder, 'bgi'))
    script = os.path.join(folder, 'input.script')
    open(script, 'w').write(script_text)
    env = {k: v for k, v in os.environ.items() if not k.startswith('DIALOGKIT_')}
    env.update(DIALOGKIT_DISPLAY='headless', DIALOGKIT_SCRIPT=script,
               DIALOGKIT_SCREENSHOT=os.path.join(folder, 'end.png'))
    env.update(env_extra or {})
    done = subprocess.run([os.path.abspath(os.path.join(bin_dir, program))], cwd=folder, env=env,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    return done.returncode, done.stdout.decode('utf-8', 'replace')


# ---- the DevTools protocol over a pipe ----
class Chromium:
    def __init__(self, executable, profile):
        to_chrome_r, self.to_chrome = os.pipe()
        self.from_chrome, from_chrome_w = os.pipe()
        args = [executable, '--headless=new', '--disable-gpu', '--no-first-run',
                '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--user-data-dir=' + profile, '--remote-debugging-pipe',
                '--window-size=1400,1200', 'about:blank']
        if hasattr(os, 'geteuid') and os.geteuid() == 0:
            args.insert(1, '--no-sandbox')

        def pipes_at_3_and_4():
            os.dup2(to_chrome_r, 3)
            os.dup2(from_chrome_w, 4)

        self.process = subprocess.Popen(args, preexec_fn=pipes_at_3_and_4, pass_fds=(3, 4),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self.buffer = b''
        self.next_id = 0
        self.session = None

    def close(self):
        try:
            self.call('Browser.close', session=False)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.to_chrome)
        os.close(self.from_chrome)

    def _read_message(self):
        while b'\0' not in self.buffer:
            chunk = os.read(self.from_chrome, 1 << 16)
            if not chunk:
                raise RuntimeError('chromium closed the pipe')
            self.buffer += chunk
        message, _, self.buffer = self.buffer.partition(b'\0')
        return json.loads(message)

    def call(self, method, params=None, session=True):
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params or {}}
        if session and self.session:
            message['sessionId'] = self.session
        os.write(self.to_chrome, json.dumps(message).encode() + b'\0')
        while True:
            reply = self._read_message()
            if reply.get('id') == self.next_id:
                if 'error' in reply:
                    raise RuntimeError('%s: %s' % (method, reply['error']))
                return reply.get('result', {})

    def open_page(self, url):
        target = self.call('Target.createTarget', {'url': 'about:blank'}, session=False)
        self.session = self.call('Target.attachToTarget',
                                 {'targetId': target['targetId'], 'flatten': True},
                                 session=False)['sessionId']
        self.target = target['targetId']
        self.call('Page.enable')
        self.call('Page.navigate', {'url': url})

    def close_page(self):
        self.call('Target.closeTarget', {'targetId': self.target}, session=False)
        self.session = None

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', {'expression': expression, 'returnByValue': True,
                                                'awaitPromise': True})
        if 'exceptionDetails' in result:
            raise RuntimeError('page: %s' % result['exceptionDetails'])
        return result['result'].get('value')

    def wait_for(self, expression, what, limit=SETTLE_LIMIT):
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.01)
        raise AssertionError('page: waited %.0f s for %s' % (limit, what))


# ---- driving the page ----
SETTLED = ('typeof dialogkit == "object" && (dialogkit.exitCode !== null || (dialogkit.idle && '
           'dialogkit.idleSeq === dialogkit.inputSeq && dialogkit.drawn === dialogkit.frames))')
BUTTONS = {'left': ('left', 1), 'right': ('right', 2), 'middle': ('middle', 4)}
NAMED_KEYS = {  # name: (key, code, virtual key code, text)
    'Enter': ('Enter', 'Enter', 13, '\r'), 'Backspace': ('Backspace', 'Backspace', 8, ''),
    'Tab': ('Tab', 'Tab', 9, ''), 'Escape': ('Escape', 'Escape', 27, ''),
    'Up': ('ArrowUp', 'ArrowUp', 38, ''), 'Down': ('ArrowDown', 'ArrowDown', 40, ''),
    'Left': ('ArrowLeft', 'ArrowLeft', 37, ''), 'Right': ('ArrowRight', 'ArrowRight', 39, ''),
    'Home': ('Home', 'Home', 36, ''), 'End': ('End', 'End', 35, ''),
    'Delete': ('Delete', 'Delete', 46, ''),
}


class Page:
    def __init__(self, chromium):
        self.c = chromium
        self.held = 0
        self.at = (320, 240)

    def settle(self):
        self.c.wait_for(SETTLED, 'the program to take its input and go idle')

    def point(self, x, y):
        box = self.c.evaluate('(() => { const b = document.getElementById("screen")'
                              '.getBoundingClientRect(); return [b.left, b.top, b.width]; })()')
        scale = box[2] / WIDTH
        return box[0] + (x + 0.5) * scale, box[1] + (y + 0.5) * scale

    def mouse(self, kind, button='none', buttons=None):
        px, py = self.point(*self.at)
        params = {'type': kind, 'x': px, 'y': py, 'button': button,
                  'buttons': self.held if buttons is None else buttons}
        if kind != 'mouseMoved':
            params['clickCount'] = 1
        self.c.call('Input.dispatchMouseEvent', params)

    def key(self, key, code, vk, text):
        down = {'type': 'keyDown' if text else 'rawKeyDown', 'key': key, 'code': code,
                'windowsVirtualKeyCode': vk}
        if text:
            down['text'] = text
        self.c.call('Input.dispatchKeyEvent', down)
        self.c.call('Input.dispatchKeyEvent', {'type': 'keyUp', 'key': key, 'code': code,
                                               'windowsVirtualKeyCode': vk})

    def char(self, ch):
        code = 'Key' + ch.upper() if ch.isalpha() else ('Space' if ch == ' ' else '')
        self.key(ch, code, ord(ch.upper()) if ch.isalnum() else ord(ch), ch)

    def screen_rgb(self):
        data = self.c.evaluate(
            '(() => { const d = document.getElementById("screen").getContext("2d")'
            '.getImageData(0, 0, 640, 480).data; const rgb = new Uint8Array(640 * 480 * 3);'
            'for (let i = 0, o = 0; i < d.length; i += 4) { rgb[o++] = d[i]; rgb[o++] = d[i + 1];'
            'rgb[o++] = d[i + 2]; } let s = ""; for (let i = 0; i < rgb.length; i += 32768)'
            's += String.fromCharCode.apply(null, rgb.subarray(i, i + 32768)); return btoa(s); })()')
        return base64.b64decode(data)

    def run(self, steps, on_shot):
        for step in steps:
            kind = step[0]
            if kind == 'move':
                self.at = (step[1], step[2])
                self.mouse('mouseMoved')
            elif kind == 'down':
                name, bit = BUTTONS[step[1]]
                self.held |= bit
                self.mouse('mousePressed', name)
            elif kind == 'up':
                name, bit = BUTTONS[step[1]]
                self.held &= ~bit
                self.mouse('mouseReleased', name)
            elif kind == 'key':
                self.key(*NAMED_KEYS[step[1]]) if step[1] in NAMED_KEYS else self.char(step[1])
            elif kind == 'type':
                for ch in step[1]:
                    self.char(ch)
            elif kind == 'shot':
                self.settle()
                on_shot(step[1], self.screen_rgb())
                continue
            self.settle()


class Failures:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, problem):
        if problem:
            self.failed += 1
            print('FAIL %s: %s' % (name, problem))
        else:
            self.passed += 1
            print('ok   %s' % name)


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
    try:
        run_all(chromium, base_url, args.native, scratch, results)
    finally:
        chromium.close()
        server.shutdown()
    print('page_test: %d passed, %d failed' % (results.passed, results.failed))
    if results.failed == 0:
        shutil.rmtree(scratch, ignore_errors=True)
    else:
        print('page_test: native runs kept in %s' % scratch)
    sys.exit(1 if results.failed else 0)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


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
    natively: exit code 2 and the one-line message, in the console area."""
    cases = [('DIALOGKIT_HEAP', 'lots'), ('DIALOGKIT_MOUSE', 'maybe'), ('DIALOGKIT_SCALE', '9')]
    for name, value in cases:
        env = {k: v for k, v in os.environ.items() if not k.startswith('DIALOGKIT_')}
        env.update({'DIALOGKIT_DISPLAY': 'headless', name: value})
        native = subprocess.run([os.path.abspath(os.path.join(native_bin, 'dialogdemo'))],
                                env=env, stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=60)
        chromium.open_page('%s/index.html?program=dialogdemo&%s=%s' % (base_url, name, value))
        try:
            chromium.wait_for('typeof dialogkit == "object" && dialogkit.exitCode !== null',
                              'the program to end')
            status = chromium.evaluate('document.getElementById("status").textContent')
            console = chromium.evaluate('document.getElementById("console").textContent')
            want = native.stderr.decode()
            results.check('%s=%s refused' % (name, value),
                          '' if status == 'exit code %d' % native.returncode and want in console
                          else 'page %r with %r; native %d with %r' % (status, console,
                                                                        native.returncode, want))
        finally:
            chromium.close_page()
    # A value with a NUL, which no native environment can hold, is refused
    # whole, never read cut at the NUL.
    chromium.open_page('%s/index.html?program=dialogdemo&DIALOGKIT_HEAP=524288%%00junk' % base_url)
    try:
        chromium.wait_for('typeof dialogkit == "object" && dialogkit.exitCode !== null',
                          'the program to end')
        status = chromium.evaluate('document.getElementById("status").textContent')
        console = chromium.evaluate('document.getElementById("console").textContent')
        want = "DIALOGKIT_HEAP: '524288\u2400junk' is not"
        results.check('DIALOGKIT_HEAP with a NUL refused',
                      '' if status == 'exit code 2' and want in console
                      else 'page %r with %r' % (status, console))
    finally:
        chromium.close_page()


def run_all(chromium, base_url, native_bin, scratch, results):
    demo = open(os.path.join(SOURCE, 'examples', 'demo.script')).read()
    scenario(chromium, base_url, native_bin, scratch, results, 'demo', 'dialogdemo', demo)
    scenario(chromium, base_url, native_bin, scratch, results, 'placeprompt', 'placeprompt',
             open(os.path.join(HERE, 'placeprompt.script')).read())
    scenario(chromium, base_url, native_bin, scratch, results, 'release outside', 'dialogdemo',
             open(os.path.join(HERE, 'release-outside.script')).read())
    spinning(chromium, base_url, native_bin, scratch, results)
    refused(chromium, base_url, native_bin, scratch, results)


if __name__ == '__main__':
    main()
