#!/usr/bin/env python3
"""pagekit.py - what the page test drives the page with: input scripts as
page steps, the native run to compare with, chromium over the DevTools
protocol (--remote-debugging-pipe), the page driven with real mouse and key
events, and the tally of checks. Standard-library Python only."""
import base64
import http.server
import json
import os
import shutil
import subprocess
import time

from pictures import WIDTH

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, '..', '..', '..'))
# Generous: the page settles in milliseconds; only a broken build waits.
SETTLE_LIMIT = 20.0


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
        self.events = []  # (method, session, params) of events, when kept
        self.keep_events = False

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
        """Session: True for the page's, False for the browser's, or the id
        of another (a worker's)."""
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params or {}}
        if session is True and self.session:
            message['sessionId'] = self.session
        elif session not in (True, False):
            message['sessionId'] = session
        os.write(self.to_chrome, json.dumps(message).encode() + b'\0')
        while True:
            reply = self._read_message()
            if reply.get('id') == self.next_id:
                if 'error' in reply:
                    raise RuntimeError('%s: %s' % (method, reply['error']))
                return reply.get('result', {})
            if 'method' in reply and self.keep_events:
                self.events.append((reply['method'], reply.get('sessionId'),
                                    reply.get('params', {})))

    def wait_event(self, method, test=lambda params: True, limit=SETTLE_LIMIT):
        """The next kept event of Method whose parameters pass Test:
        (session, parameters)."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            for i, (name, session, params) in enumerate(self.events):
                if name == method and test(params):
                    del self.events[:i + 1]
                    return session, params
            self.evaluate('0')  # reads what has come meanwhile
            time.sleep(0.01)
        raise AssertionError('page: waited %.0f s for %s' % (limit, method))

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

    def click(self, element_id):
        """A real mouse click on the middle of an element (a user gesture,
        which fullscreen and the clipboard want)."""
        x, y = self.evaluate('(() => { const b = document.getElementById("%s")'
                             '.getBoundingClientRect(); return [b.left + b.width / 2, '
                             'b.top + b.height / 2]; })()' % element_id)
        for kind in ('mousePressed', 'mouseReleased'):
            self.call('Input.dispatchMouseEvent', {
                'type': kind, 'x': x, 'y': y, 'button': 'left',
                'buttons': 1 if kind == 'mousePressed' else 0, 'clickCount': 1})

    def grant_clipboard(self, origin):
        self.call('Browser.grantPermissions', {
            'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite'], 'origin': origin},
            session=False)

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


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
