// watch-layout.js - the memory node-worker.js and runner.js share: four
// counters and flags, the screen as the program last drew it, its palette.
'use strict';
const Watch = { Calls: 0, Video: 1, Waiting: 2, Graphics: 3 };
const ScreenBytes = 640 * 480;

function create() {
  return new SharedArrayBuffer(16 + ScreenBytes + 48);
}

function views(shared) {
  return {
    watch: new Int32Array(shared, 0, 4),
    screen: new Uint8Array(shared, 16, ScreenBytes),
    palette: new Uint8Array(shared, 16 + ScreenBytes, 48),
    Watch,
  };
}

module.exports = { create, views, Watch };
