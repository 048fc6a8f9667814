// ring_test.js - the node runner's byte ring (ring.js) on its own: a stream
// of bytes put and taken in pieces of every size, across the ring's end
// many times and across the counts' wrap at 2^32, comes out whole and in
// order; a full ring takes nothing, an empty one gives nothing.
//     node host/browser/test/ring_test.js
'use strict';
const assert = require('assert');
const path = require('path');
const ring = require(path.join(__dirname, '..', 'ring.js'));

let seed = 27;
function random(below) { // a small linear congruential generator, repeatable
  seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
  return (seed >>> 8) % below;
}

function counts(r) {
  return [Atomics.load(r.control, ring.Head), Atomics.load(r.control, ring.Tail)];
}

let passed = 0;
// Counts starting at 0, just before the ring's end, and just before 2^32.
for (const start of [0, ring.RingBytes - 5, -7]) {
  const r = ring.views(ring.create());
  Atomics.store(r.control, ring.Head, start);
  Atomics.store(r.control, ring.Tail, start);
  const total = 5 * ring.RingBytes + 123;
  const source = new Uint8Array(total).map((_, i) => (i * 7 + (i >> 8)) & 255);
  const taken = new Uint8Array(total);
  let put = 0, got = 0;
  while (got < total) {
    // Put a piece of up to a ring and a half (more than fits, at times).
    const want = Math.min(total - put, random(3) === 0 ? random(ring.RingBytes * 1.5) : random(300));
    let [head, tail] = counts(r);
    const n = ring.put(r, head, tail, source.subarray(put, put + want));
    const used = (head - tail) >>> 0;
    assert.strictEqual(n, Math.min(want, ring.RingBytes - used,
                                   ring.RingBytes - (head >>> 0) % ring.RingBytes), 'put ' + want);
    put += n;
    // Take a piece of what is there, at times all of it.
    [head, tail] = counts(r);
    const there = ring.filled(r, head, tail);
    assert.ok(there.length <= ((head - tail) >>> 0));
    if ((head - tail) >>> 0 > 0) assert.ok(there.length > 0, 'bytes there but none given');
    const k = random(2) === 0 ? there.length : Math.min(there.length, random(500));
    taken.set(there.subarray(0, k), got);
    ring.release(r, tail, k);
    got += k;
  }
  assert.deepStrictEqual(taken, source, 'from ' + start);
  const [head, tail] = counts(r);
  assert.strictEqual(head, tail);
  assert.strictEqual(head, (start + total) | 0);
  assert.strictEqual(ring.filled(r, head, tail).length, 0);
  // Full: nothing more goes in, wherever the counts stand.
  let room = 0;
  for (;;) {
    const n = ring.put(r, ...counts(r), source);
    if (n === 0) break;
    room += n;
  }
  assert.strictEqual(room, ring.RingBytes);
  passed += 1;
}
console.log(`ring_test: ${passed} passed, 0 failed`);
