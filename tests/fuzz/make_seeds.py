#!/usr/bin/env python3
"""Writes the toolkit target's seed inputs into corpus/toolkit.

The inputs are byte programs for toolkit_fuzz.cpp; this file spells them
with the same encoding, so a seed is readable and easy to add:
  op byte % 16: 0 window, 2 button, 5 text field, 6 event pass,
                11 write a State or a count, 13 full redraw.
"""
import os
import struct

def word(v):
    return struct.pack('<H', v & 0xFFFF)

def coord(v):
    """A coordinate: near the screen as a word, else raw."""
    if -40 <= v < 680:
        return bytes([0x40]) + word(v + 40)
    return bytes([0xE0]) + word(v)

def text(s):
    s = s.encode('latin-1') if isinstance(s, str) else s
    if len(s) < 24:
        return bytes([len(s)]) + s
    # long texts: 240 + 4k bytes
    k = (len(s) - 240) // 4
    assert 0 <= k < 64 and len(s) == 240 + 4 * k, len(s)
    return bytes([0xC0 + k]) + s

def window(x1, y1, x2, y2, title):
    return bytes([0]) + coord(x1) + coord(y1) + coord(x2) + coord(y2) + text(title)

def button(x1, y1, x2, y2, caption, add=1):
    if add == 0:
        a = bytes([0])
    elif add == 1:
        a = bytes([0x40])
    else:
        a = bytes([0xE0]) + word(add)
    return bytes([2]) + coord(x1) + coord(y1) + coord(x2) + coord(y2) + text(caption) + a

def field(x1, x2, y):
    return bytes([5]) + coord(x1) + coord(x2) + coord(y)

def press(x, y, mask=1, reads=40):
    m = 0x00 if mask == 1 else 0xA0 | mask
    return bytes([0xC0]) + word(x) + word(y) + bytes([m, reads - 1])

def events(states, keys=b''):
    keys = keys.encode('latin-1') if isinstance(keys, str) else keys
    assert len(states) <= 16 and len(keys) < 64
    return bytes([6, len(states)]) + b''.join(states) + bytes([len(keys)]) + keys

def write_state(slot, value):
    return bytes([11, slot - 1]) + word(value)

def write_buttons(value):
    return bytes([11, 0x80]) + word(value)

def write_windows(value):
    return bytes([11, 0xC0]) + word(value)

REDRAW = bytes([13])

def click(x, y):
    return [press(x, y), press(x, y, 0)]

seeds = {
    # The demonstration dialog: Okay, the close box, the field, Cancel.
    'demo': window(30, 50, 400, 300, 'Dialog Box')
            + button(80, 80, 130, 100, 'Okay') + button(80, 110, 170, 130, 'Cancel')
            + field(60, 200, 200)
            + events(click(105, 90))
            + events(click(125, 120) + click(125, 120))
            + events(click(100, 210), 'Hellp\bo')
            + events([press(41, 60, 1, 5), press(300, 300, 0)])
            + events(click(100, 210), 'again')
            + events(click(105, 90)),
    # Rectangles at the 16-bit extremes, inverted and flat, long captions.
    'extremes': window(-32768, -32768, 32767, 32767, 'W' * 300)
                + window(32760, 10, -5, 400, '')
                + window(0, 0, 639, 479, 'x' * 252)
                + button(-32768, 0, 32767, 479, 'B' * 256)
                + button(600, 400, 560, 380, 'inverted')
                + button(0, 0, 0, 0, 'zero')
                + field(-32768, 32767, 32760)
                + events([press(0, 0), press(65535, 65535), press(320, 240, 3),
                          press(5, 5, 1, 40), press(5, 5, 2)], 'k' * 40)
                + REDRAW,
    # Counts by hand up to the limit, one create past it, walks with counts
    # past the tables and below zero, drops below zero.
    'limits': button(10, 10, 60, 40, 'b1') + window(100, 100, 300, 200, 'w1')
              + write_buttons(39) + write_windows(39)
              + button(20, 20, 70, 50, 'b40') + button(30, 30, 80, 60, 'b41')
              + window(110, 110, 310, 210, 'w40') + window(120, 120, 320, 220, 'w41')
              + write_buttons(500) + events(click(30, 30))
              + write_buttons(-1) + events(click(30, 30))
              + write_windows(32767) + events(click(111 + 6, 110 + 6)) + REDRAW
              + write_windows(0) + button(1, 1, 2, 2, '', 0) + button(1, 1, 2, 2, '', 0)
              + write_buttons(-32768) + button(1, 1, 2, 2, 'x', 1) + window(1, 1, 50, 50, 'x')
              + write_buttons(0) + button(1, 1, 2, 2, '', 0),
    # The text field: extended keys, Backspace at the start, a full field,
    # a narrow field, the button held over Enter, keys with every high bit.
    'textfield': field(60, 200, 200)
                 + events([press(100, 210, 1, 3)], b'\x08\x08\x00H\x00Pabc' + b'z' * 30)
                 + events(click(61, 201), bytes(range(128, 190)))
                 + field(10, 25, 10) + events(click(15, 15), 'abc\x08')
                 + button(100, 100, 200, 150, 'over', 1)
                 + write_state(1, 7) + events(click(150, 120) + click(150, 120))
                 + write_state(1, -32768) + events(click(150, 120)),
}

folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus', 'toolkit')
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)
