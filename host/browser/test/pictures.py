#!/usr/bin/env python3
"""pictures.py - PNG files read back for the page test: the native
screenshots (indexed, 4 or 8 bits) and a browser's screenshots (RGB or RGBA,
any filter), and screens compared pixel for pixel."""
import zlib

WIDTH, HEIGHT = 640, 480


def png_chunks(data):
    """A PNG's header, palette (None without one) and joined image data."""
    at, header, palette, idat = 8, None, None, b''
    while at < len(data):
        size = int.from_bytes(data[at:at + 4], 'big')
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + size]
        if kind == b'IHDR':
            header = body
        elif kind == b'PLTE':
            palette = body
        elif kind == b'IDAT':
            idat += body
        at += 12 + size
    return header, palette, idat


def read_png_rgb(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    header, palette, idat = png_chunks(data)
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
    header, _, idat = png_chunks(data)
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
