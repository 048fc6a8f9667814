// input-ring.js - the program's standard input under node: the main thread
// (runner.js) reads it as it comes, without blocking, into a ring in shared
// memory, and the worker's reads (node-worker.js) take from the ring. A read
// of its own would hold the worker in a call that no stop can cut short (a
// worker ends only between its steps, and the process only once its
// workers have): a SIGTERM to a program waiting for a line would hang.
// Nothing is read before the program's first read: a program that never
// reads leaves its input to whoever reads it next, as natively.
'use strict';
const ring = require('./ring.js');

// Slots of the ring's control beside its counts: the input has ended; the
// program has asked for it.
const Ended = 2, Wanted = 3;
// How often a feed paused by a full ring looks again.
const ResumeMs = 5;

// The main thread's side: standard input into the ring from the program's
// first read on, the stream paused while the ring is full; its end (or a
// failed read) marked. Stream is called for the stream then (process.stdin
// is made only when first asked for, and then takes the input over).
function feed(input, stream) {
  const asked = Atomics.waitAsync(input.control, Wanted, 0);
  if (asked.async) asked.value.then(() => feedNow(input, stream()));
  else feedNow(input, stream());
}

function feedNow(input, stream) {
  const { control } = input;
  let pending = null; // what the ring did not take yet
  function push() {
    while (pending) {
      const head = Atomics.load(control, ring.Head), tail = Atomics.load(control, ring.Tail);
      const n = ring.put(input, head, tail, pending);
      if (n === 0) return false;
      pending = n < pending.length ? pending.subarray(n) : null;
    }
    return true;
  }
  function end() {
    Atomics.store(control, Ended, 1);
    Atomics.notify(control, ring.Head);
  }
  const again = setInterval(() => {
    if (pending && push()) stream.resume();
  }, ResumeMs);
  again.unref();
  stream.on('data', (chunk) => {
    pending = chunk.length > 0 ? chunk : null;
    if (!push()) stream.pause();
  });
  stream.on('end', end);
  stream.on('error', end);
}

// The worker's side: bytes into Into (a Uint8Array), as many as are there
// and fit, waiting while the ring is empty (Waiting(true) before such a
// wait, Waiting(false) after it); 0 at the input's end.
function take(input, into, waiting) {
  const { control } = input;
  if (into.length === 0) return 0;
  if (Atomics.load(control, Wanted) === 0) {
    Atomics.store(control, Wanted, 1);
    Atomics.notify(control, Wanted);
  }
  for (;;) {
    const head = Atomics.load(control, ring.Head), tail = Atomics.load(control, ring.Tail);
    const there = ring.filled(input, head, tail);
    if (there.length > 0) {
      const n = Math.min(into.length, there.length);
      into.set(there.subarray(0, n));
      ring.release(input, tail, n);
      return n;
    }
    // The end is marked after the last bytes: none of them is lost to it.
    if (Atomics.load(control, Ended)) {
      if (Atomics.load(control, ring.Head) === tail) return 0;
      continue;
    }
    waiting(true);
    Atomics.wait(control, ring.Head, head);
    waiting(false);
  }
}

module.exports = { create: ring.create, views: ring.views, feed, take };
