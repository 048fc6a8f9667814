// watch-layout.js - what runner.js reads out of the program's memory, which
// the node build shares with it: the watch's four counts (browser.cpp's
// SharedCounts), the screen and its palette, at the addresses the program
// tells before main (node-worker.js hands them on).
'use strict';
const Watch = { Calls: 0, Video: 1, Graphics: 2, Waiting: 3 };
const ScreenBytes = 640 * 480;

// Where: { memory (the program's SharedArrayBuffer), counts, screen, palette }.
function views(where) {
  return {
    watch: new Int32Array(where.memory, where.counts, 4),
    screen: new Uint8Array(where.memory, where.screen, ScreenBytes),
    palette: new Uint8Array(where.memory, where.palette, 48),
    Watch,
  };
}

module.exports = { views, Watch };
