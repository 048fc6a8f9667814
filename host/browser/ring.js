// ring.js - a ring of bytes in shared memory from one thread to another,
// under the node runner's standard output (output-ring.js). Control slot Head counts the bytes put so far and slot
// Tail the bytes taken, both mod 2^32; the other two slots are the user's.
// Nothing here waits: each end waits in its own way (Atomics.wait on the
// count it last read, or a timer), so each step takes the counts as the
// caller read them.
'use strict';

const Head = 0, Tail = 1;
const RingBytes = 1 << 16;

function create() {
  return new SharedArrayBuffer(16 + RingBytes);
}

function views(shared) {
  return { control: new Int32Array(shared, 0, 4), bytes: new Uint8Array(shared, 16, RingBytes) };
}

// The putting end: as much of the start of Source (a Uint8Array) as there
// is room for after Head, up to Tail or the ring's end, copied in and Head
// moved on past it, the taking end told; how many bytes (0: the ring is
// full).
function put(ring, head, tail, source) {
  const free = RingBytes - ((head - tail) >>> 0);
  const at = (head >>> 0) % RingBytes;
  const n = Math.min(free, source.length, RingBytes - at);
  if (n === 0) return 0;
  ring.bytes.set(source.subarray(0, n), at);
  Atomics.store(ring.control, Head, (head + n) | 0);
  Atomics.notify(ring.control, Head);
  return n;
}

// The taking end: the bytes after Tail, up to Head or the ring's end, as a
// view into the ring (empty when the ring is).
function filled(ring, head, tail) {
  const at = (tail >>> 0) % RingBytes;
  return ring.bytes.subarray(at, at + Math.min((head - tail) >>> 0, RingBytes - at));
}

// The taking end: N bytes after Tail taken, the putting end told.
function release(ring, tail, n) {
  Atomics.store(ring.control, Tail, (tail + n) | 0);
  Atomics.notify(ring.control, Tail);
}

module.exports = { Head, Tail, RingBytes, create, views, put, filled, release };
