// png.js - the screen as a 640 x 480, 4-bit indexed-colour PNG whose 16-entry
// palette is the driver's, the form the native build writes with libpng.
// The chunks are laid out here; the image data is deflated by what the
// platform has: node's zlib (sync) or the browser's CompressionStream.
// Used by the program under node (screenshots), by node's outside watch (the
// stop of a spinning program) and by the page (the screenshot key).
(function (root) {
  'use strict';
  var Width = 640, Height = 480;

  var CrcTable = (function () {
    var table = new Uint32Array(256);
    for (var n = 0; n < 256; n++) {
      var c = n;
      for (var k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();

  function crc32(bytes, start, end) {
    var c = 0xffffffff;
    for (var i = start; i < end; i++) c = CrcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  function putWord(bytes, at, value) {
    bytes[at] = value >>> 24;
    bytes[at + 1] = (value >>> 16) & 0xff;
    bytes[at + 2] = (value >>> 8) & 0xff;
    bytes[at + 3] = value & 0xff;
  }

  // One chunk: length, type, data, CRC of type and data.
  function chunk(type, data) {
    var out = new Uint8Array(12 + data.length);
    putWord(out, 0, data.length);
    for (var i = 0; i < 4; i++) out[4 + i] = type.charCodeAt(i);
    out.set(data, 8);
    putWord(out, 8 + data.length, crc32(out, 4, 8 + data.length));
    return out;
  }

  function join(parts) {
    var size = 0;
    parts.forEach(function (p) { size += p.length; });
    var out = new Uint8Array(size), at = 0;
    parts.forEach(function (p) { out.set(p, at); at += p.length; });
    return out;
  }

  // The rows as the image data wants them before deflate, as the native
  // writer lays them out: two palette indices a byte (masked to the 16
  // entries the file has, the left one high), each row with the "up" filter
  // (type 2: each byte less the byte above it).
  var RowBytes = Width / 2;
  function scanlines(pixels) {
    var raw = new Uint8Array(Height * (RowBytes + 1));
    var above = new Uint8Array(RowBytes), packed = new Uint8Array(RowBytes);
    for (var y = 0; y < Height; y++) {
      var row = y * (RowBytes + 1), from = y * Width;
      for (var x = 0; x < RowBytes; x++)
        packed[x] = ((pixels[from + 2 * x] & 15) << 4) | (pixels[from + 2 * x + 1] & 15);
      raw[row] = 2;
      for (var x = 0; x < RowBytes; x++) raw[row + 1 + x] = (packed[x] - above[x]) & 0xff;
      above.set(packed);
    }
    return raw;
  }

  // The file around a zlib stream of the scanlines.
  function assemble(palette, zlibData) {
    var header = new Uint8Array(13);
    putWord(header, 0, Width);
    putWord(header, 4, Height);
    header[8] = 4;  // bits per index
    header[9] = 3;  // colour type: palette
    var plte = new Uint8Array(48);
    for (var i = 0; i < 48; i++) plte[i] = palette[i];
    return join([new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
                 chunk('PLTE', plte), chunk('IDAT', zlibData), chunk('IEND', new Uint8Array(0))]);
  }

  // deflateSync: bytes -> zlib stream (node: require('zlib').deflateSync).
  function encodeSync(pixels, palette, deflateSync) {
    return assemble(palette, new Uint8Array(deflateSync(scanlines(pixels))));
  }

  // The browser's way: CompressionStream's 'deflate' is the zlib format.
  function encodeAsync(pixels, palette) {
    var stream = new Blob([scanlines(pixels)]).stream()
      .pipeThrough(new CompressionStream('deflate'));
    return new Response(stream).arrayBuffer().then(function (zlibData) {
      return assemble(palette, new Uint8Array(zlibData));
    });
  }

  // Node: writes the file as the native build does. A regular file (or a
  // new one) is written under a temporary name beside it and renamed into
  // place, so a failed write leaves nothing half-written; anything else (a
  // device, a pipe) is written directly; a folder is refused. True when
  // written.
  function writeFileNode(file, pixels, palette) {
    var fs = require('fs'), zlib = require('zlib');
    var direct = false;
    try {
      var info = fs.statSync(file);
      if (info.isDirectory()) return false;
      direct = !info.isFile();
    } catch (e) { /* a new file */ }
    var target = direct ? file : file + '.tmp';
    try {
      fs.writeFileSync(target, encodeSync(pixels, palette, zlib.deflateSync));
      if (!direct) fs.renameSync(target, file);
      return true;
    } catch (e) {
      if (!direct) try { fs.unlinkSync(target); } catch (ignored) { /* not there */ }
      return false;
    }
  }

  var api = { encodeSync: encodeSync, encodeAsync: encodeAsync, writeFileNode: writeFileNode,
              crc32: crc32 };
  if (typeof module !== 'undefined' && module.exports) module.exports = api;
  else root.dkPng = api;
})(this);
