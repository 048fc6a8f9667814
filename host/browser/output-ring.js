// output-ring.js - the program's standard output under node, on its way from
// the worker thread (node-worker.js, which puts) to a writer thread of its
// own (started by runner.js) through shared memory. A console echo flushes
// every keystroke, and a write from node costs several times the native
// one: the writer writes what has come together, in one write, while the
// program runs on. Nothing is lost at an end: the program's end waits until
// all is written, and a stop from outside lets the writer write what is
// left, for as long as the native stop gives a write that waits.
'use strict';
const fs = require('fs');
const { Worker } = require('worker_threads');
const ring = require('./ring.js');

const { Head, Tail } = ring;
// The slot of the ring's control beside its counts: the run has ended.
const Ending = 2;
const GatherMs = 1;
// How long a stop waits for the rest to be written: a reader that has
// stopped reading holds it no longer (the native stop path's last resort).
const StopWriteMs = 500;

// The worker's side: Bytes (a Uint8Array) into the ring, waiting while it is
// full, as a write to a full pipe waits. Waiting(true) before such a wait
// and Waiting(false) after it tell the watch (it may last for good).
function put(output, bytes, waiting) {
  const { control } = output;
  let done = 0;
  while (done < bytes.length) {
    const head = Atomics.load(control, Head), tail = Atomics.load(control, Tail);
    const n = ring.put(output, head, tail, bytes.subarray(done));
    if (n === 0) {
      waiting(true);
      Atomics.wait(control, Tail, tail);
      waiting(false);
    }
    done += n;
  }
}

// The worker's side: waits until the writer has written everything
// (before a write of the worker's own to standard error, in order), telling
// Waiting as put does.
function awaitWritten(output, waiting) {
  for (;;) {
    const tail = Atomics.load(output.control, Tail);
    if (tail === Atomics.load(output.control, Head)) return;
    waiting(true);
    Atomics.wait(output.control, Tail, tail);
    waiting(false);
  }
}

// The writer thread's loop (started by follow): writes what the worker puts,
// until the run ends with everything written (or the process ends).
// Woken by new output, it lets more come together for a moment (unless the
// run ends): a console echo a keystroke at a time then costs a write per
// millisecond, not per keystroke, on one processor too.
function writeOut(output) {
  const { control } = output;
  for (;;) {
    const head = Atomics.load(control, Head), tail = Atomics.load(control, Tail);
    if (head === tail) {
      if (Atomics.load(control, Ending)) return;
      if (Atomics.wait(control, Head, head, 50) === 'ok') Atomics.wait(control, Ending, 0, GatherMs);
      continue;
    }
    writeChunk(output, head, tail);
  }
}

// Writes the bytes from Tail on (up to Head or the ring's end) and moves on.
function writeChunk(output, head, tail) {
  const { control } = output;
  const chunk = ring.filled(output, head, tail);
  let n = chunk.length;
  try {
    n = fs.writeSync(1, chunk, 0, n);
  } catch (e) {
    // A pipe set not to block, full: again in a millisecond. Standard output
    // closed or failed: the program's output is lost, as natively, where
    // the console ignores a failed write.
    if (e.code === 'EAGAIN') {
      n = 0;
      Atomics.wait(control, Ending, Atomics.load(control, Ending), 1);
    }
  }
  ring.release(output, tail, n);
}

// The main thread's side: a writer thread for the ring. finish(): the
// program has ended; resolves once everything is written (however long
// that takes, as a native end's flush). stop(): a stop from outside, the
// program already stopped; returns once the writer has written what is
// left, or after StopWriteMs (a write to a reader that has stopped reading
// waits for good: the writer thread waits in it, never the main thread, so
// a stop always ends).
function follow(output, shared) {
  const writer = new Worker(`require(${JSON.stringify(__filename)}).writeOut(` +
                            `require(${JSON.stringify(__filename)}).views(` +
                            'require("worker_threads").workerData))', { eval: true, workerData: shared });
  const ended = new Promise((resolve) => writer.on('exit', resolve));
  const { control } = output;
  // The writer writes what is left and then ends.
  function endWriting() {
    Atomics.store(control, Ending, 1);
    Atomics.notify(control, Ending);
    Atomics.notify(control, Head);
  }
  return {
    finish() {
      endWriting();
      return ended;
    },
    stop() {
      endWriting();
      const until = Date.now() + StopWriteMs;
      for (;;) {
        const tail = Atomics.load(control, Tail), left = until - Date.now();
        if (tail === Atomics.load(control, Head) || left <= 0) return;
        Atomics.wait(control, Tail, tail, left);
      }
    },
  };
}

module.exports = { create: ring.create, views: ring.views, put, awaitWritten, follow, writeOut };
