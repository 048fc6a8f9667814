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


def read_png_any(data):
    """A browser's screenshot (8-bit RGB or RGBA, any filter): (width,
    height, rows of RGB bytes)."""
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    at, idat, header = 8, b'', None
    while at < len(data):
        size = int.from_bytes(data[at:at + 4], 'big')
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + size]
        if kind == b'IHDR':
            header = body
        elif kind == b'IDAT':
            idat += body
        at += 12 + size
    width, height = int.from_bytes(header[0:4], 'big'), int.from_bytes(header[4:8], 'big')
    assert header[8] == 8 and header[9] in (2, 6), 'screenshot format %r' % header
    bpp = 3 if header[9] == 2 else 4
    stride = width * bpp
    raw = zlib.decompress(idat)
    above = bytearray(stride)
    rows = []
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(bpp, stride):
                row[i] = (row[i] + row[i - bpp]) & 0xff
        elif kind == 2:
            row = bytearray((a + b) & 0xff for a, b in zip(row, above))
        elif kind == 3:
            for i in range(stride):
                row[i] = (row[i] + ((row[i - bpp] if i >= bpp else 0) + above[i]) // 2) & 0xff
        elif kind == 4:
            for i in range(stride):
                a = row[i - bpp] if i >= bpp else 0
                b, c = above[i], (above[i - bpp] if i >= bpp else 0)
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xff
        above = row
        rgb = row if bpp == 3 else bytearray(v for i, v in enumerate(row) if i % 4 != 3)
        rows.append(bytes(rgb))
    return width, height, rows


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
    def __init__(self, executable, profile, extra=(), window='1400,1200'):
        to_chrome_r, self.to_chrome = os.pipe()
        self.from_chrome, from_chrome_w = os.pipe()
        args = [executable, '--headless=new', '--disable-gpu', '--no-first-run',
                '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--user-data-dir=' + profile, '--remote-debugging-pipe',
                '--window-size=' + window] + list(extra) + ['about:blank']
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
    try:
        one_shot(args.chromium, base_url, scratch, results)
        ratios(args.chromium, base_url, scratch, results)
    finally:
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


# ---- replay, record and share in the tab ----
SHOT_RGB = ('((shot) => {{ const p = shot.pixels, pal = shot.palette, rgb = new Uint8Array(p.length'
            ' * 3); for (let i = 0; i < p.length; i++) {{ const c = (p[i] & 15) * 3; rgb[3 * i] = '
            'pal[c]; rgb[3 * i + 1] = pal[c + 1]; rgb[3 * i + 2] = pal[c + 2]; }} let s = ""; for ('
            'let i = 0; i < rgb.length; i += 32768) s += String.fromCharCode.apply(null, '
            'rgb.subarray(i, i + 32768)); return btoa(s); }})(dialogkit.shots[{}])')


def script_fragment(text):
    """The page's link format, made here independently: raw deflate, URL-safe
    base64 without padding."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(text.encode()) + packer.flush()
    return '#script=' + base64.urlsafe_b64encode(packed).decode().rstrip('=')


def read_fragment(fragment):
    data = fragment[len('#script='):]
    return zlib.decompress(base64.urlsafe_b64decode(data + '=' * (-len(data) % 4)), -15).decode()


def ended_run(chromium, runs):
    chromium.wait_for('typeof dialogkit == "object" && dialogkit.runs === %d && '
                      'dialogkit.exitCode !== null' % runs,
                      'run %d to end' % runs)


def check_replay(chromium, results, name, folder, code, trace=None):
    """The page's last run against the native one in Folder: the exit code,
    every shot (names, order, pixels) and the trace."""
    got = chromium.evaluate('[dialogkit.exitCode, dialogkit.shots.map((s) => s.name)]')
    want = sorted(f for f in os.listdir(folder) if f.endswith('.png') and f != 'end.png')
    results.check('%s: exit code' % name, '' if got[0] == code else
                  'page %r, native %d' % (got[0], code))
    results.check('%s: shots named' % name, '' if sorted(got[1]) == want else
                  'page %r, native %r' % (got[1], want))
    for i, shot in enumerate(got[1]):
        if shot in want:
            rgb = base64.b64decode(chromium.evaluate(SHOT_RGB.format(i)))
            results.check('%s: %s' % (name, shot),
                          compare(rgb, read_png_rgb(os.path.join(folder, shot))))
    if trace:
        page_trace = chromium.evaluate('dialogkit.trace')
        native_trace = open(trace).read()
        if page_trace != native_trace and os.environ.get('PAGE_TEST_KEEP'):
            open(trace + '.page', 'w').write(page_trace)
        results.check('%s: trace' % name, '' if page_trace == native_trace else
                      'page trace differs: %r' % first_difference(page_trace, native_trace))


def first_difference(got, want):
    for i, (a, b) in enumerate(zip(got.splitlines(), want.splitlines())):
        if a != b:
            return 'line %d: page %r, native %r' % (i + 1, a, b)
    return 'lengths %d, native %d lines' % (len(got.splitlines()), len(want.splitlines()))


def loaded_script(chromium, base_url, native_bin, scratch, results):
    """A script chosen with "Load script" replays as natively (exit code,
    shots, trace); "Run again" replays it again; the page's own address
    then carries it, and that link replays it in a fresh page."""
    folder = os.path.join(scratch, 'loaded')
    demo = open(os.path.join(SOURCE, 'examples', 'demo.script')).read()
    trace = os.path.join(folder, 'native-trace.txt')
    code, _ = native_run(native_bin, 'dialogdemo', demo, folder, {'DIALOGKIT_TRACE': trace})
    chromium.open_page('%s/index.html?program=dialogdemo' % base_url)
    try:
        chromium.wait_for('typeof dialogkit == "object" && dialogkit.frames > 0', 'the first frame')
        root = chromium.call('DOM.getDocument')['root']['nodeId']
        node = chromium.call('DOM.querySelector', {'nodeId': root, 'selector': '#load-script'})
        chromium.call('DOM.setFileInputFiles', {'nodeId': node['nodeId'],
                                                'files': [os.path.join(folder, 'input.script')]})
        ended_run(chromium, 2)
        check_replay(chromium, results, 'loaded script', folder, code, trace)
        chromium.evaluate('document.getElementById("run-again").click()')
        ended_run(chromium, 3)
        check_replay(chromium, results, 'run again', folder, code)
        link = chromium.evaluate('location.href')
        results.check('loaded script: link', '' if '#script=' in link and
                      read_fragment(link[link.index('#'):]) == demo else 'address %r' % link)
    finally:
        chromium.close_page()
    chromium.open_page(link)
    try:
        ended_run(chromium, 1)
        check_replay(chromium, results, 'link replays', folder, code)
    finally:
        chromium.close_page()
    # A link made elsewhere in the same format, for the other program.
    folder = os.path.join(scratch, 'linked')
    script = open(os.path.join(HERE, 'placeprompt.script')).read()
    code, _ = native_run(native_bin, 'placeprompt', script, folder)
    chromium.open_page('%s/index.html?program=placeprompt%s' % (base_url, script_fragment(script)))
    try:
        ended_run(chromium, 1)
        check_replay(chromium, results, 'placeprompt link', folder, code)
    finally:
        chromium.close_page()


def recorded(chromium, base_url, native_bin, scratch, results):
    """"Record" starts the program afresh and records what is done; stopping
    ends the run, offers the script and puts it in the address; the script
    replays natively to the screen the page ended with."""
    chromium.open_page('%s/index.html?program=dialogdemo' % base_url)
    try:
        page = Page(chromium)
        chromium.wait_for('typeof dialogkit == "object" && dialogkit.frames > 0', 'the first frame')
        chromium.evaluate('document.getElementById("record").click()')
        chromium.wait_for('dialogkit.runs === 2 && dialogkit.recording && dialogkit.frames > 1',
                          'the recording run')
        page.settle()
        page.run(parse_script('click 125 120\nclick 100 210\ntype Hi\nkey Enter\nmove 41 60\n'
                              'down left\nup left\nclick 100 210\ntype yo'), None)
        chromium.evaluate('document.getElementById("record").click()')
        ended_run(chromium, 2)
        chromium.wait_for('dialogkit.drawn === dialogkit.frames && location.hash !== ""',
                          'the last frame and the link')
        screen = page.screen_rgb()
        text, fragment, code = chromium.evaluate(
            '[dialogkit.recorded, location.hash, dialogkit.exitCode]')
        results.check('record: stopped', '' if code == 255 and text and 'key o\n# end: the window was closed' in text else
                      'exit code %r, script %r' % (code, text))
        results.check('record: link', '' if text and read_fragment(fragment) == text else
                      'address fragment %r' % fragment[:60])
        folder = os.path.join(scratch, 'recorded')
        native_run(native_bin, 'dialogdemo', text or '', folder)
        results.check('record: replays natively to the same screen',
                      compare(screen, read_png_rgb(os.path.join(folder, 'end.png'))))
    finally:
        chromium.close_page()


def touch(chromium, base_url, native_bin, scratch, results):
    """On a touch screen a tap is a click and brings up the on-screen
    keyboard: its text reaches the program through the hidden field."""
    folder = os.path.join(scratch, 'touch')
    native_run(native_bin, 'dialogdemo', 'wait 100\nclick 100 210\ntype Hi\nshot touch.png\n',
               folder)
    chromium.open_page('about:blank')
    try:
        chromium.call('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 1})
        chromium.call('Page.navigate', {'url': '%s/index.html' % base_url})
        chromium.wait_for('typeof dialogkit == "object" && dialogkit.frames > 0', 'the first frame')
        page = Page(chromium)
        page.settle()
        x, y = page.point(100, 210)
        for kind in ('touchStart', 'touchEnd'):
            chromium.call('Input.dispatchTouchEvent', {
                'type': kind, 'touchPoints': [{'x': x, 'y': y}] if kind == 'touchStart' else []})
        page.settle()
        focused = chromium.evaluate('document.activeElement.id')
        chromium.call('Input.insertText', {'text': 'Hi'})
        page.settle()
        results.check('touch: a tap focuses the keyboard field', '' if focused == 'keyboard' else
                      'focus on %r' % focused)
        results.check('touch: tap and on-screen keys', compare(
            page.screen_rgb(), read_png_rgb(os.path.join(folder, 'touch.png'))))
    finally:
        chromium.close_page()


# ---- the page before and around the program ----
def first_screen(chromium, base_url, native_bin, scratch, results):
    """Before the program has painted (its code held back here), the canvas
    shows the program's first screen, as the native start-up paints it."""
    folder = os.path.join(scratch, 'start')
    native_run(native_bin, 'dialogdemo', open(os.path.join(HERE, '..', 'start.script')).read(),
               folder)
    target = chromium.call('Target.createTarget', {'url': 'about:blank'}, session=False)
    chromium.session = chromium.call('Target.attachToTarget', {'targetId': target['targetId'],
                                                               'flatten': True},
                                     session=False)['sessionId']
    chromium.target = target['targetId']
    try:
        chromium.call('Fetch.enable', {'patterns': [{'urlPattern': '*/dialogdemo.js'}]})
        chromium.call('Page.enable')
        chromium.call('Page.navigate', {'url': '%s/index.html?DIALOGKIT_SCALE=1' % base_url})
        chromium.wait_for('typeof dialogkit == "object" && (() => { const i = new Image(); '
                          'i.src = "dialogdemo-start.png"; return i.complete; })()',
                          'the still of the first screen')
        time.sleep(0.2)
        frames = chromium.evaluate('dialogkit.frames')
        box = chromium.evaluate('(() => { const b = document.getElementById("screen")'
                                '.getBoundingClientRect(); return [b.left + scrollX, b.top + scrollY];'
                                ' })()')
        shot = chromium.call('Page.captureScreenshot', {'format': 'png', 'clip': {
            'x': box[0], 'y': box[1], 'width': WIDTH, 'height': HEIGHT, 'scale': 1}})
        width, height, rows = read_png_any(base64.b64decode(shot['data']))
        results.check('first screen: shown before the program paints',
                      'the program painted already' if frames else
                      'screenshot %dx%d' % (width, height) if (width, height) != (WIDTH, HEIGHT)
                      else compare(b''.join(rows), read_png_rgb(os.path.join(folder, 'end.png'))))
    finally:
        chromium.close_page()


def one_shot(chromium_path, base_url, scratch, results):
    """What a crawler or a one-shot screenshot gets: not a black screen;
    and under virtual time no false busy notice."""
    shot = os.path.join(scratch, 'one-shot.png')
    base = [chromium_path, '--headless=new', '--disable-gpu', '--no-first-run',
            '--user-data-dir=' + os.path.join(scratch, 'profile-one-shot'), '--window-size=700,760']
    if hasattr(os, 'geteuid') and os.geteuid() == 0:
        base.insert(1, '--no-sandbox')
    subprocess.run(base + ['--screenshot=' + shot, base_url + '/index.html'],
                   capture_output=True, timeout=60)
    width, height, rows = read_png_any(open(shot, 'rb').read())
    blue = sum(row.count(b'\x00\x00\xaa') for row in rows[:height])
    results.check('one-shot screenshot: the screen, not black',
                  '' if blue > WIDTH * HEIGHT // 4 else 'only %d desktop pixels' % blue)
    dom = subprocess.run(base + ['--virtual-time-budget=6000', '--dump-dom',
                                 base_url + '/index.html'], capture_output=True, timeout=90)
    text = dom.stdout.decode('utf-8', 'replace')
    watch = text[text.find('id="watch"'):][:200]
    results.check('virtual time: no busy notice',
                  '' if 'id="watch"></span>' in text else 'watch: %r' % watch)


def page_text(chromium, base_url, results):
    """The page says what it is and how to use it, links both programs,
    lists the host keys, labels the console (placeprompt reads a line), and
    has a favicon."""
    chromium.open_page('%s/index.html?program=placeprompt' % base_url)
    try:
        chromium.wait_for('typeof dialogkit == "object" && dialogkit.frames > 0', 'the first frame')
        facts = chromium.evaluate(
            '(async () => { const q = (s) => document.querySelector(s); return [q("h1").textContent,'
            ' [...document.querySelectorAll("nav a")].map((a) => a.getAttribute("href")),'
            ' q("#keys-help").textContent.includes("Alt+Enter"), q("#howto-placeprompt").hidden,'
            ' q("#console-label").textContent, q("#console").getAttribute("aria-labelledby"),'
            ' (await fetch(q("link[rel=icon]").href)).status]; })()')
        want = ['dialogkit', ['?program=dialogdemo', '?program=placeprompt'], True, False,
                'Console output (reading a line)', 'console-label', 200]
        results.check('page text, programs, keys, console label, favicon',
                      '' if facts == want else 'page %r, want %r' % (facts, want))
    finally:
        chromium.close_page()


# ---- sharp at every device pixel ratio ----
PAINT_CHECKS = ('(() => { const g = document.getElementById("screen").getContext("2d"); '
                'const d = g.createImageData(640, 480); for (let y = 0; y < 480; y++) '
                'for (let x = 0; x < 640; x++) { const o = (y * 640 + x) * 4, on = (x + y) & 1; '
                'd.data[o] = on ? 255 : 0; d.data[o + 1] = on ? 0 : 255; d.data[o + 2] = 0; '
                'd.data[o + 3] = 255; } g.putImageData(d, 0, 0); '
                'const b = document.getElementById("screen").getBoundingClientRect(); '
                'return [b.left + scrollX, b.top + scrollY, b.width, b.height, dialogkit.scale, '
                'devicePixelRatio]; })()')


def runs_of(line):
    """Lengths of the runs of the two check colours across a line of RGB
    bytes, and whether anything else (a blend) lies between them."""
    runs, last, mixed = [], None, False
    for i in range(0, len(line), 3):
        px = line[i:i + 3]
        if px not in (b'\xff\x00\x00', b'\x00\xff\x00'):
            if last is not None:
                mixed = mixed or i < len(line) - 3 * 8
            continue
        if px == last:
            runs[-1] += 1
        else:
            runs.append(1)
            last = px
    return runs, mixed


def ratios(chromium_path, base_url, scratch, results):
    """At device pixel ratios 1, 1.25, 1.5, 2 and 3 every screen column and
    row is exactly k device pixels, for a whole k."""
    for ratio in ('1', '1.25', '1.5', '2', '3'):
        c = Chromium(chromium_path, os.path.join(scratch, 'profile-' + ratio),
                     ['--force-device-scale-factor=' + ratio], window='800,700')
        try:
            c.open_page('%s/index.html?program=dialogdemo' % base_url)
            c.wait_for('typeof dialogkit == "object" && dialogkit.frames > 0', 'the first frame')
            Page(c).settle()
            left, top, width, height, k, dpr = c.evaluate(PAINT_CHECKS)
            problems = []
            for name, clip, line_of in (
                    ('columns', {'x': left - 2, 'y': top + height / 2, 'width': width + 4,
                                 'height': 1}, lambda rows: rows[0]),
                    ('rows', {'x': left + width / 2, 'y': top - 2, 'width': 1, 'height': height + 4},
                     lambda rows: b''.join(r[0:3] for r in rows))):
                clip['scale'] = 1
                shot = c.call('Page.captureScreenshot', {'format': 'png', 'clip': clip,
                                                         'captureBeyondViewport': False})
                _, _, rows = read_png_any(base64.b64decode(shot['data']))
                runs, mixed = runs_of(line_of(rows))
                count = WIDTH if name == 'columns' else HEIGHT
                if len(runs) != count or set(runs) != {k} or mixed:
                    problems.append('%s: %d runs of %s device pixels%s' % (
                        name, len(runs), sorted(set(runs)), ', blended' if mixed else ''))
            results.check('ratio %s: k = %d, every column and row %d device pixels' %
                          (ratio, k, k), '; '.join(problems) if problems else
                          '' if abs(width * dpr - k * WIDTH) < 0.01 else
                          'canvas %.3f CSS px at ratio %s' % (width, dpr))
        finally:
            c.close()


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
    recorded(chromium, base_url, native_bin, scratch, results)
    touch(chromium, base_url, native_bin, scratch, results)
    first_screen(chromium, base_url, native_bin, scratch, results)
    page_text(chromium, base_url, results)


if __name__ == '__main__':
    main()
