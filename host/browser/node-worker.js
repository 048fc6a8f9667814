// node-worker.js - the program under node, in a worker thread that
// runner.js starts and watches. Files are the real ones (NODERAWFS), the
// settings are the process's DIALOGKIT_ variables, and what the watch needs
// (machine calls, screen changes, the screen itself, whether the program
// waits for standard input) is kept in memory shared with runner.js.
'use strict';
const { workerData } = require('worker_threads');
const fs = require('fs');
const path = require('path');
const png = require('./png.js');
const { watch, screen, palette, Watch } = require('./watch-layout.js').views(workerData.shared);

const settings = {};
for (const name of Object.keys(process.env))
  if (name.startsWith('DIALOGKIT_')) settings[name] = process.env[name];

const keepScreen = Boolean(settings.DIALOGKIT_SCREENSHOT);

function noPage() {
  throw new Error('the browser backend needs a page');
}

globalThis.dkHost = {
  pageAttached: false,
  settings,
  open: noPage, close: noPage, present: noPage, nextEvent: noPage, yieldFor: noPage,
  watchCall(graphics) {
    Atomics.store(watch, Watch.Graphics, graphics ? 1 : 0);
    Atomics.add(watch, Watch.Calls, 1);
  },
  // The screen is kept for the stop from outside only when that writes a
  // screenshot, and then only the rows the drawing changed are copied: the
  // copy is most of a script's run time otherwise.
  watchVideo(pixels, pal, top, bottom, graphics) {
    if (keepScreen) {
      screen.set(pixels.subarray(top * 640, (bottom + 1) * 640), top * 640);
      palette.set(pal);
    }
    Atomics.store(watch, Watch.Graphics, graphics ? 1 : 0);
    Atomics.add(watch, Watch.Video, 1);
  },
  // A read of standard input may block for as long as the user likes: the
  // watch leaves such a wait alone, as the native watchdog does.
  wrapFs(FS) {
    const read = FS.read;
    FS.read = function (stream) {
      if (stream.fd !== 0) return read.apply(this, arguments);
      Atomics.store(watch, Watch.Waiting, 1);
      try {
        return read.apply(this, arguments);
      } finally {
        Atomics.store(watch, Watch.Waiting, 0);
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
