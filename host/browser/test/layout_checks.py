#!/usr/bin/env python3
"""layout_checks.py - the page test's checks of the page around the program:
the still before the program paints and while its start-up is held up, a
one-shot screenshot and virtual time, the page's text and favicon, and every
screen column and row k device pixels at device pixel ratios 1 to 3, fitted
again when the ratio or the window changes, and in fullscreen."""
import base64
import os
import subprocess
import time

from pagekit import HERE, Chromium, Page, native_run
from pictures import HEIGHT, WIDTH, compare, read_png_any, read_png_rgb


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
        results.check('first screen: shown before the program paints',
                      'the program painted already' if frames else
                      shows(chromium, os.path.join(folder, 'end.png')))
    finally:
        chromium.close_page()
    held_start_up(chromium, base_url, os.path.join(folder, 'end.png'), results)


def shows(chromium, png):
    """What is wrong with the canvas (at one CSS pixel a screen pixel) as
    the page shows it, against the screen in Png."""
    box = chromium.evaluate('(() => { const b = document.getElementById("screen")'
                            '.getBoundingClientRect(); return [b.left + scrollX, b.top + scrollY];'
                            ' })()')
    shot = chromium.call('Page.captureScreenshot', {'format': 'png', 'clip': {
        'x': box[0], 'y': box[1], 'width': WIDTH, 'height': HEIGHT, 'scale': 1}})
    width, height, rows = read_png_any(base64.b64decode(shot['data']))
    if (width, height) != (WIDTH, HEIGHT):
        return 'screenshot %dx%d' % (width, height)
    return compare(b''.join(rows), read_png_rgb(png))


def held_start_up(chromium, base_url, still, results):
    """A program held up in the middle of its start-up (its worker stopped
    in the debugger right after posting its first frame, the black of
    entering graphics mode, as a busy machine may hold it for a while)
    leaves the still of the first screen shown, not the black; let go, it
    shows its own screen."""
    source = open(os.path.join(HERE, '..', 'worker.js')).read().splitlines()
    line = next(i for i, text in enumerate(source) if 'lastFrame = performance.now();' in text)
    target = chromium.call('Target.createTarget', {'url': 'about:blank'}, session=False)
    chromium.session = chromium.call('Target.attachToTarget', {'targetId': target['targetId'],
                                                               'flatten': True},
                                     session=False)['sessionId']
    chromium.target = target['targetId']
    chromium.keep_events, chromium.events = True, []
    try:
        chromium.call('Page.enable')
        chromium.call('Target.setAutoAttach', {'autoAttach': True, 'waitForDebuggerOnStart': True,
                                               'flatten': True})
        chromium.call('Page.navigate', {'url': '%s/index.html?DIALOGKIT_SCALE=1' % base_url})
        program = None
        while program is None:  # the page's clock runs; the program's worker stops
            session, params = chromium.wait_event('Target.attachedToTarget')
            if params['targetInfo']['url'].endswith('/worker.js'):
                program = session = params['sessionId']
                chromium.call('Debugger.enable', session=session)
                chromium.call('Debugger.setBreakpointByUrl', {
                    'urlRegex': r'/worker\.js$', 'lineNumber': line}, session=session)
            chromium.call('Runtime.runIfWaitingForDebugger', session=params['sessionId'])
        chromium.wait_event('Debugger.paused')
        chromium.wait_for('dialogkit.frames === 1', 'the first frame')
        time.sleep(1.5)
        results.check('held start-up: the still stays', shows(chromium, still))
        chromium.call('Debugger.setBreakpointsActive', {'active': False}, session=program)
        chromium.call('Debugger.resume', session=program)
        Page(chromium).settle()
        chromium.wait_for('dialogkit.drawn === dialogkit.frames', 'the last frame')
        results.check('held start-up: let go, its own screen', shows(chromium, still))
    finally:
        chromium.keep_events, chromium.events = False, []
        chromium.close_page()


def most_common_colour(rows):
    """The colour most of an RGB screenshot is, as #rrggbb: white when the
    page was not painted yet, black for a screen shown before it was drawn."""
    counts = {}
    for row in rows:
        for i in range(0, len(row) - 2, 3 * 7):
            pixel = bytes(row[i:i + 3])
            counts[pixel] = counts.get(pixel, 0) + 1
    return '#' + max(counts, key=counts.get).hex() if counts else 'nothing'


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
                  '' if blue > WIDTH * HEIGHT // 4 else 'only %d desktop pixels, mostly %s (%s)' %
                  (blue, most_common_colour(rows[:height]), shot))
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
        Page(chromium).settle()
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


PAINT_CHECKS = ('(() => { document.getElementById("screen").scrollIntoView(); '
                'const g = document.getElementById("screen").getContext("2d"); '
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


def strip_problems(c, whole=False):
    """Paints a check pattern on the canvas and reads a row and a column of
    device pixels across it back: what is wrong with them (every screen
    column and row must be exactly k device pixels), and k. Whole: from a
    screenshot of the whole view (a clip of one is taken from the page
    behind a fullscreen element)."""
    left, top, width, height, k, dpr = c.evaluate(PAINT_CHECKS)
    if whole:
        shot = c.call('Page.captureScreenshot', {'format': 'png'})
        _, _, rows = read_png_any(base64.b64decode(shot['data']))
        x0, x1 = round(left * dpr) - 2, round((left + width) * dpr) + 2
        y0, y1 = round(top * dpr) - 2, round((top + height) * dpr) + 2
        middle_x, middle_y = round((left + width / 2) * dpr), round((top + height / 2) * dpr)
        lines = [('columns', bytes(rows[middle_y][3 * x0:3 * x1])),
                 ('rows', b''.join(bytes(r[3 * middle_x:3 * middle_x + 3]) for r in rows[y0:y1]))]
    else:
        lines = []
        for name, clip, line_of in (
                ('columns', {'x': left - 2, 'y': top + height / 2, 'width': width + 4,
                             'height': 1}, lambda rows: rows[0]),
                ('rows', {'x': left + width / 2, 'y': top - 2, 'width': 1, 'height': height + 4},
                 lambda rows: b''.join(r[0:3] for r in rows))):
            clip['scale'] = 1
            shot = c.call('Page.captureScreenshot', {'format': 'png', 'clip': clip,
                                                     'captureBeyondViewport': False})
            _, _, rows = read_png_any(base64.b64decode(shot['data']))
            lines.append((name, line_of(rows)))
    problems = []
    for name, line in lines:
        runs, mixed = runs_of(line)
        count = WIDTH if name == 'columns' else HEIGHT
        if len(runs) != count or set(runs) != {k} or mixed:
            problems.append('%s: %d runs of %s device pixels%s' % (
                name, len(runs), sorted(set(runs)), ', blended' if mixed else ''))
    if abs(width * dpr - k * WIDTH) >= 0.01:
        problems.append('canvas %.3f CSS px at ratio %s' % (width, dpr))
    return '; '.join(problems), k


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
            problems, k = strip_problems(c)
            results.check('ratio %s: k = %d, every column and row %d device pixels' %
                          (ratio, k, k), problems)
        finally:
            c.close()


def refit(chromium_path, base_url, scratch, results):
    """The canvas is fitted again when the ratio changes (the window moved
    to another monitor) and when the window grows."""
    c = Chromium(chromium_path, os.path.join(scratch, 'profile-refit'), window='800,700')
    try:
        c.open_page('%s/index.html?program=dialogdemo' % base_url)
        c.wait_for('typeof dialogkit == "object" && dialogkit.frames > 0', 'the first frame')
        Page(c).settle()
        for what, width, height, ratio, k in (('ratio 1 to 2', 800, 700, 2, 2),
                                              ('window grown', 1400, 1100, 1, 2)):
            c.call('Emulation.setDeviceMetricsOverride', {
                'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': False})
            try:
                c.wait_for('devicePixelRatio === %d && innerWidth === %d && dialogkit.scale === %d'
                           ' && new Promise((done) => requestAnimationFrame(() => '
                           'requestAnimationFrame(() => done(true))))' % (ratio, width, k), what,
                           limit=5)
                problems = strip_problems(c)[0]
            except AssertionError:
                problems = 'still k = %d at ratio %s' % (c.evaluate('dialogkit.scale'),
                                                        c.evaluate('devicePixelRatio'))
            results.check('fitted again, %s: k = %d' % (what, k), problems)
    finally:
        c.close()


def host_key(c, key, code, vk, modifiers=0):
    for kind in ('rawKeyDown', 'keyUp'):
        c.call('Input.dispatchKeyEvent', {'type': kind, 'key': key, 'code': code,
                                          'windowsVirtualKeyCode': vk, 'modifiers': modifiers})


def fullscreen(chromium_path, base_url, scratch, results):
    """The Fullscreen button, F11 and Alt+Enter take the screen to the whole
    display and back, sharp there too (at a ratio of 1.5, where the centred
    canvas falls between CSS pixels)."""
    c = Chromium(chromium_path, os.path.join(scratch, 'profile-fullscreen'),
                 ['--force-device-scale-factor=1.5'], window='800,700')
    where = ('[document.fullscreenElement && document.fullscreenElement.id, '
             'document.getElementById("screen").getBoundingClientRect().width]')
    try:
        c.open_page('%s/index.html?program=dialogdemo' % base_url)
        c.wait_for('typeof dialogkit == "object" && dialogkit.frames > 0', 'the first frame')
        Page(c).settle()
        c.click('fullscreen')
        c.wait_for('document.fullscreenElement !== null && innerHeight === screen.height && '
                   'new Promise((done) => requestAnimationFrame(() => requestAnimationFrame('
                   '() => done(true))))', 'fullscreen')
        problems, k = strip_problems(c, whole=True)
        box = c.evaluate('(() => { const b = document.getElementById("screen")'
                         '.getBoundingClientRect(); return [b.left, b.top, b.width, b.height,'
                         ' screen.width, screen.height]; })()')
        left, top, width, height, screen_w, screen_h = box
        if abs(left - (screen_w - width) / 2) > 1 or abs(top - (screen_h - height) / 2) > 1:
            problems += '; not centred: %r' % box
        results.check('fullscreen: the button, centred, every column and row %d device pixels'
                      % k, problems)
        host_key(c, 'F11', 'F11', 122)
        c.wait_for('document.fullscreenElement === null', 'fullscreen left')
        back = c.evaluate(where)
        host_key(c, 'Enter', 'Enter', 13, modifiers=1)
        c.wait_for('document.fullscreenElement !== null', 'fullscreen again')
        results.check('fullscreen: F11 leaves it, Alt+Enter enters it',
                      '' if back[0] is None and abs(back[1] - 640 / 1.5 * k) < 0.01 and
                      c.evaluate(where)[0] == 'stage'
                      else 'after F11 %r, after Alt+Enter %r' % (back, c.evaluate(where)))
    finally:
        c.close()
