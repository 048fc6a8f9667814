// input-ring.js - the program's standard input under node: the main thread
// (runner.js) reads it as it comes, without blocking, into a ring in shared
// memory, and the worker's reads (node-worker.js) take from the ring. A read
// of its own would hold the worker in a call that no stop can cut short (a
// worker ends only between its steps, and the process only once its
// workers have): a SIGTERM to a program waiting for a line would hang.
// Nothing is read before the program's first read: a program that never
// reads leaves its input to whoever reads it next, as natively.
'use strict';

// Bytes fed and taken so far (mod 2^32); the input has ended; the program
// has asked for it.
const Head = 0, Tail = 1, Ended = 2, Wanted = 3;
const RingBytes = 1 << 16;
// How often a feed paused by a full ring looks again.
const ResumeMs = 5;

function create() {
  return new SharedArrayBuffer(16 + RingBytes);
}

function views(shared) {
  return { control: new Int32Array(shared, 0, 4), bytes: new Uint8Array(shared, 16, RingBytes) };
}

// The main thread's side: standard input into the ring from the program's
// first read on, the stream paused while the ring is full; its end (or a
// failed read) marked. Stream is called for the stream then (process.stdin
// is made only when first asked for, and then takes the input over).
function feed(ring, stream) {
  const { control } = ring;
  const asked = Atomics.waitAsync(control, Wanted, 0);
  if (asked.async) asked.value.then(() => feedNow(ring, stream()));
  else feedNow(ring, stream());
}

function feedNow(ring, stream) {
  const { control, bytes } = ring;
  let pending = null; // what the ring did not take yet
  function push() {
    while (pending) {
      const head = Atomics.load(control, Head), tail = Atomics.load(control, Tail);
      const free = RingBytes - ((head - tail) >>> 0);
      if (free === 0) return false;
      const at = (head >>> 0) % RingBytes;
      const n = Math.min(free, pending.length, RingBytes - at);
      bytes.set(pending.subarray(0, n), at);
      pending = n < pending.length ? pending.subarray(n) : null;
      Atomics.store(control, Head, (head + n) | 0);
      Atomics.notify(control, Head);
    }
    return true;
  }
  function end() {
    Atomics.store(control, Ended, 1);
    Atomics.notify(control, Head);
  }
  const again = setInterval(() => {
    if (pending && push()) stream.resume();
  }, ResumeMs);
  again.unref();
  stream.on('data', (chunk) => {
    pending = chunk;
    if (!push()) stream.pause();
  });
  stream.on('end', end);
  stream.on('error', end);
}

// The worker's side: bytes into Into (a Uint8Array), as many as are there
// and fit, waiting while the ring is empty (Waiting(true) before such a
// wait, Waiting(false) after it); 0 at the input's end.
function take(ring, into, waiting) {
  const { control, bytes } = ring;
  if (into.length === 0) return 0;
  if (Atomics.load(control, Wanted) === 0) {
    Atomics.store(control, Wanted, 1);
    Atomics.notify(control, Wanted);
  }
  for (;;) {
    const head = Atomics.load(control, Head), tail = Atomics.load(control, Tail);
    if (head !== tail) {
      const at = (tail >>> 0) % RingBytes;
      const n = Math.min(into.length, (head - tail) >>> 0, RingBytes - at);
      into.set(bytes.subarray(at, at + n));
      Atomics.store(control, Tail, (tail + n) | 0);
      return n;
    }
    // The end is marked after the last bytes: none of them is lost to it.
    if (Atomics.load(control, Ended)) {
      if (Atomics.load(control, Head) === tail) return 0;
      continue;
    }
    waiting(true);
    Atomics.wait(control, Head, head);
    waiting(false);
  }
}

module.exports = { create, views, feed, take };
