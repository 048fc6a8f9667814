// node-worker.js - the program under node, in a worker thread that
// runner.js starts and watches. Files are the real ones (NODERAWFS), the
// settings are the process's DIALOGKIT_ variables. The program's memory is
// shared memory (the build links threads' memory, and runs no thread of
// its own): runner.js reads the watch's counts, the screen and its palette
// straight out of it, at the addresses the program tells before main, which
// this hands on.
'use strict';
const { workerData } = require('worker_threads');
const fs = require('fs');
const path = require('path');
const png = require('./png.js');
const layout = require('./watch-layout.js');
const outputRing = require('./output-ring.js');
const stdin = require('./stdin.js');

const output = outputRing.views(workerData.output);
const readStdin = stdin.reader(workerData.stdinWay, workerData.stdinCount);

const settings = {};
for (const name of Object.keys(process.env))
  if (name.startsWith('DIALOGKIT_')) settings[name] = process.env[name];

function noPage() {
  throw new Error('the browser backend needs a page');
}

let watch = null;

// A wait for the host (a read of standard input, a write to a full standard
// output) is no spin: the watch leaves it alone for as long as it lasts, as
// the native watchdog leaves a machine call that waits.
function waiting(on) {
  if (watch) Atomics.store(watch, layout.Watch.Waiting, on ? 1 : 0);
}

globalThis.dkHost = {
  pageAttached: false,
  settings,
  open: noPage, close: noPage, present: noPage, nextEvent: noPage, yieldFor: noPage,
  watchShared(memory, counts, screen, palette) {
    const where = { memory, counts, screen, palette };
    watch = layout.views(where).watch;
    workerData.port.postMessage(where);
  },
  // Standard output goes through the output ring (runner.js's writer thread
  // writes it out), standard error after it, so the two keep their order; a
  // full ring waits as a full pipe does. A flush of the C library's stream
  // writes its buffer and then the empty rest (two writes where the native
  // library makes one): the empty one is no write. Standard input is read
  // by stdin.js, no further than the native program reads it; a read may
  // wait for as long as the user likes: the watch leaves such a wait alone,
  // as the native watchdog does.
  wrapFs(FS) {
    const write = FS.write;
    FS.write = function (stream, buffer, offset, length, position) {
      if (length === 0) return 0;
      if (stream.nfd === 1 && position === undefined) {
        outputRing.put(output, new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length),
                       waiting);
        return length;
      }
      if (stream.nfd === 2) outputRing.awaitWritten(output, waiting);
      return write.apply(this, arguments);
    };
    // The run's end closes the process's own standard output: not before
    // everything put has been written; and its standard input: not before a
    // file's offset stands where the program's reads left it.
    const close = FS.close;
    FS.close = function (stream) {
      if (stream.nfd === 0) stdin.settle(workerData.stdinCount);
      if (stream.nfd === 1) outputRing.awaitWritten(output, waiting);
      return close.apply(this, arguments);
    };
    const read = FS.read;
    FS.read = function (stream, buffer, offset, length) {
      if (stream.fd !== 0) return read.apply(this, arguments);
      return readStdin(new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length), waiting);
    };
  },
  consoleLine() {},
  writePng: png.writeFileNode,
  message(text) {
    outputRing.awaitWritten(output, waiting);
    fs.writeSync(2, text);
  },
  quit(status) {
    process.exit(status);
  },
};

// Emscripten 3.1.6 loads the wasm with fetch where there is one; node's
// fetch cannot read a file path.
delete globalThis.fetch;
require(path.join(__dirname, workerData.program + '.js'));
