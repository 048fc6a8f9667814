#!/usr/bin/env python3
"""replay_checks.py - the page test's checks of scripts in the tab: a loaded
or dropped script, Run again and links replay as natively, and Copy link
copies the address; a recording replays natively to the page's last
screen; a run driven by hand offers its trace; a tap clicks and the
keyboard field types."""
import base64
import os
import zlib

from pagekit import HERE, SOURCE, Page, native_run, parse_script
from pictures import compare, read_png_rgb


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
        chromium.wait_for('dialogkit.trace !== null', 'the trace')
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
    # Links made elsewhere in the same format: the other program, and a
    # script that presses controls by their captions.
    linked = [('placeprompt', open(os.path.join(HERE, 'placeprompt.script')).read()),
              ('dialogdemo', 'wait 100\npress Cancel\nshot pressed.png\npress Okay\n')]
    for program, script in linked:
        folder = os.path.join(scratch, 'linked-' + program)
        code, _ = native_run(native_bin, program, script, folder)
        chromium.open_page('%s/index.html?program=%s%s' % (base_url, program,
                                                         script_fragment(script)))
        try:
            ended_run(chromium, 1)
            check_replay(chromium, results, '%s link' % program, folder, code)
            if program == 'placeprompt':
                copy_link(chromium, base_url, results)
        finally:
            chromium.close_page()


def copy_link(chromium, base_url, results):
    """"Copy link", clicked, puts the page's address (its script in it) on
    the clipboard."""
    chromium.grant_clipboard(base_url)
    chromium.click('copy-link')
    chromium.wait_for('document.getElementById("copy-link").textContent === "Link copied"',
                      'the link copied')
    copied, address = chromium.evaluate('(async () => [await navigator.clipboard.readText(), '
                                        'location.href])()')
    results.check('copy link', '' if copied == address and '#script=' in copied else
                  'clipboard %r, address %r' % (copied, address))


def dropped(chromium, base_url, native_bin, scratch, results):
    """A script file dropped on the screen replays as a loaded one does."""
    folder = os.path.join(scratch, 'dropped')
    script = open(os.path.join(HERE, 'placeprompt.script')).read()
    code, _ = native_run(native_bin, 'placeprompt', script, folder)
    chromium.open_page('%s/index.html?program=placeprompt' % base_url)
    try:
        chromium.wait_for('typeof dialogkit == "object" && dialogkit.frames > 0', 'the first frame')
        x, y = Page(chromium).point(320, 240)
        data = {'items': [], 'files': [os.path.join(folder, 'input.script')],
                'dragOperationsMask': 1}
        for kind in ('dragEnter', 'dragOver', 'drop'):
            chromium.call('Input.dispatchDragEvent', {'type': kind, 'x': x, 'y': y, 'data': data})
        ended_run(chromium, 2)
        check_replay(chromium, results, 'dropped script', folder, code)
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
        page.run(parse_script('click 125 120\nclick 100 210\ntype Hi\nkey Enter'), None)
        # The screenshot key: the recording takes a shot line of the screen
        # as it is now.
        page.settle()
        typed = page.screen_rgb()
        for kind in ('rawKeyDown', 'keyUp'):
            chromium.call('Input.dispatchKeyEvent', {'type': kind, 'key': 'F5', 'code': 'F5',
                                                     'windowsVirtualKeyCode': 116,
                                                     'modifiers': 2})
        page.run(parse_script('move 41 60\ndown left\nup left\nclick 100 210\ntype yo'), None)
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
        shot = os.path.join(folder, 'dialogdemo-1.png')
        results.check('record: the screenshot key is a shot that replays to its screen',
                      compare(typed, read_png_rgb(shot)) if os.path.exists(shot) else
                      'no shot dialogdemo-1.png in %r' % text)
    finally:
        chromium.close_page()


def touch(chromium, base_url, native_bin, scratch, results):
    """A tap is a click and brings up the on-screen keyboard: its text
    reaches the program through the hidden field. On a phone (chromium's
    touch emulation: a coarse pointer) and on a touch screen beside a mouse
    (no emulation: the page takes the tap's own kind); on the phone a
    console read brings the keyboard up by itself."""
    folder = os.path.join(scratch, 'touch')
    native_run(native_bin, 'dialogdemo', 'wait 100\nclick 100 210\ntype Hi\nshot touch.png\n',
               folder)
    for name, emulated in (('phone', True), ('touch screen and mouse', False)):
        chromium.open_page('about:blank')
        try:
            chromium.call('Emulation.setTouchEmulationEnabled', {'enabled': emulated,
                                                                 'maxTouchPoints': 1})
            chromium.call('Page.navigate', {'url': '%s/index.html' % base_url})
            chromium.wait_for('typeof dialogkit == "object" && dialogkit.frames > 0',
                              'the first frame')
            page = Page(chromium)
            page.settle()
            x, y = page.point(100, 210)
            for kind in ('touchStart', 'touchEnd'):
                chromium.call('Input.dispatchTouchEvent', {
                    'type': kind,
                    'touchPoints': [{'x': x, 'y': y}] if kind == 'touchStart' else []})
            page.settle()
            focused = chromium.evaluate('document.activeElement.id')
            chromium.call('Input.insertText', {'text': 'Hi'})
            page.settle()
            results.check('touch, %s: a tap focuses the keyboard field' % name,
                          '' if focused == 'keyboard' else 'focus on %r' % focused)
            results.check('touch, %s: tap and on-screen keys' % name, compare(
                page.screen_rgb(), read_png_rgb(os.path.join(folder, 'touch.png'))))
            if emulated:
                chromium.call('Page.navigate', {'url': '%s/index.html?program=placeprompt' %
                                                base_url})
                chromium.wait_for('typeof dialogkit == "object" && dialogkit.frames > 0',
                                  'the first frame')
                page.settle()
                focused = chromium.evaluate('document.activeElement.id')
                results.check('touch, phone: a console read brings up the keyboard',
                              '' if focused == 'keyboard' else 'focus on %r' % focused)
        finally:
            chromium.close_page()


def interactive_trace(chromium, base_url, native_bin, scratch, results):
    """A plain run, driven by hand, offers its trace once it has ended: the
    native trace of the same input, but for the mouse polls (their number
    follows the time taken) and the script's own lines."""
    script = 'wait 100\nclick 100 210\ntype Hi\nkey Enter\nclick 105 90\n'
    folder = os.path.join(scratch, 'interactive')
    trace = os.path.join(folder, 'native-trace.txt')
    native_run(native_bin, 'dialogdemo', script, folder, {'DIALOGKIT_TRACE': trace})
    chromium.open_page('%s/index.html?program=dialogdemo' % base_url)
    try:
        page = Page(chromium)
        chromium.wait_for('typeof dialogkit == "object" && dialogkit.frames > 0', 'the first frame')
        page.settle()
        page.run(parse_script(script), None)
        ended_run(chromium, 1)
        chromium.wait_for('dialogkit.trace !== null', 'the trace')
        offered, page_trace = chromium.evaluate(
            '[!document.getElementById("trace").hidden && '
            'document.getElementById("trace").download, dialogkit.trace]')

        def events(text):
            return [line for line in text.splitlines()
                    if not line.startswith(('int33 AX=0003 ', 'script '))]
        results.check('interactive run: trace offered', '' if offered == 'dialogdemo-trace.txt'
                      else 'trace link %r' % offered)
        results.check('interactive run: trace', '' if events(page_trace) == events(
            open(trace).read()) else 'page trace differs: %r' % first_difference(
            '\n'.join(events(page_trace)), '\n'.join(events(open(trace).read()))))
    finally:
        chromium.close_page()


def pasted(chromium, base_url, native_bin, scratch, results):
    """Ctrl+Shift+V types the clipboard (a CR LF as one Enter), and a paste
    from the browser's menu does too: the screens of typing the same; a
    recording gets each paste as typed, as a window's paste."""
    folder = os.path.join(scratch, 'pasted')
    native_run(native_bin, 'dialogdemo', 'wait 100\nclick 100 210\ntype Hi\nkey Enter\n'
               'shot pasted.png\nclick 100 210\ntype yo\nshot menu.png\n', folder)
    chromium.open_page('%s/index.html?program=dialogdemo' % base_url)
    try:
        page = Page(chromium)
        chromium.wait_for('typeof dialogkit == "object" && dialogkit.frames > 0', 'the first frame')
        page.settle()
        chromium.evaluate('document.getElementById("record").click()')
        chromium.wait_for('dialogkit.runs === 2 && dialogkit.recording && dialogkit.frames > 1',
                          'the recording run')
        page.settle()
        chromium.grant_clipboard(base_url)
        chromium.evaluate('navigator.clipboard.writeText("Hi\\r\\n")')
        page.run(parse_script('click 100 210'), None)
        for kind in ('rawKeyDown', 'keyUp'):
            chromium.call('Input.dispatchKeyEvent', {'type': kind, 'key': 'V', 'code': 'KeyV',
                                                     'windowsVirtualKeyCode': 86,
                                                     'modifiers': 2 | 8})
        chromium.wait_for('dialogkit.inputSeq >= 5', 'the pasted keys')
        page.settle()
        results.check('paste: Ctrl+Shift+V types the clipboard', compare(
            page.screen_rgb(), read_png_rgb(os.path.join(folder, 'pasted.png'))))
        page.run(parse_script('click 100 210'), None)
        chromium.evaluate('(() => { const data = new DataTransfer(); data.setData("text/plain",'
                          ' "yo"); document.getElementById("screen").dispatchEvent(new '
                          'ClipboardEvent("paste", { clipboardData: data, bubbles: true })); })()')
        page.settle()
        results.check('paste: from the menu', compare(
            page.screen_rgb(), read_png_rgb(os.path.join(folder, 'menu.png'))))
        chromium.evaluate('document.getElementById("record").click()')
        ended_run(chromium, 2)
        typed = [line for line in chromium.evaluate('dialogkit.recorded').splitlines()
                 if line.startswith(('type ', 'key '))]
        results.check('paste: recorded as typed', '' if typed == ['type Hi', 'key Enter',
                                                                  'type yo'] else
                      'recorded %r' % typed)
    finally:
        chromium.close_page()
