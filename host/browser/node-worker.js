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

const settings = {};
for (const name of Object.keys(process.env))
  if (name.startsWith('DIALOGKIT_')) settings[name] = process.env[name];

function noPage() {
  throw new Error('the browser backend needs a page');
}

let watch = null;

globalThis.dkHost = {
  pageAttached: false,
  settings,
  open: noPage, close: noPage, present: noPage, nextEvent: noPage, yieldFor: noPage,
  watchShared(memory, counts, screen, palette) {
    const where = { memory, counts, screen, palette };
    watch = layout.views(where).watch;
    workerData.port.postMessage(where);
  },
  // A read of standard input may block for as long as the user likes: the
  // watch leaves such a wait alone, as the native watchdog does. A flush of
  // the C library's stream writes its buffer and then the empty rest (two
  // writes where the native library makes one): the empty one is no write.
  wrapFs(FS) {
    const write = FS.write;
    FS.write = function (stream, buffer, offset, length) {
      return length === 0 ? 0 : write.apply(this, arguments);
    };
    const read = FS.read;
    FS.read = function (stream) {
      if (stream.fd !== 0 || !watch) return read.apply(this, arguments);
      Atomics.store(watch, layout.Watch.Waiting, 1);
      try {
        return read.apply(this, arguments);
      } finally {
        Atomics.store(watch, layout.Watch.Waiting, 0);
      }
    };
  },
  consoleLine() {},
  writePng: png.writeFileNode,
  message(text) {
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
