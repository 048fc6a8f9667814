// library.js - the JS side of browser.cpp's calls. Each call hands its work
// to the host object the worker set up before the program loaded
// (globalThis.dkHost: worker.js in the page, node-worker.js under node), so
// the same program links for both.
mergeInto(LibraryManager.library, {
  // Views of the screen and its palette, made again only when the memory
  // has grown (a new buffer): a drawing operation makes no garbage.
  $dkScreen: { buffer: null, pixels: null, palette: null },
  $dkViews__deps: ['$dkScreen'],
  $dkViews: function (pixels, palette) {
    if (dkScreen.buffer !== HEAPU8.buffer) {
      dkScreen.buffer = HEAPU8.buffer;
      dkScreen.pixels = HEAPU8.subarray(pixels, pixels + 640 * 480);
      dkScreen.palette = HEAPU8.subarray(palette, palette + 48);
    }
    return dkScreen;
  },

  dk_page_attached: function () {
    return dkHost.pageAttached ? 1 : 0;
  },

  dk_open: function (title, arrow, width, height) {
    dkHost.open(UTF8ToString(title), UTF8ToString(arrow), width, height);
  },

  dk_close: function () {
    dkHost.close();
  },

  dk_present: function (pointerShown, force) {
    dkHost.present(pointerShown !== 0, force !== 0);
  },

  dk_next_event: function (args, name, nameSize) {
    var event = dkHost.nextEvent();
    if (!event) return 0;
    HEAP32[args >> 2] = event.a | 0;
    HEAP32[(args >> 2) + 1] = event.b | 0;
    stringToUTF8(event.name || '', name, nameSize);
    return event.kind;
  },

  // Only the page build waits here (it links with ASYNCIFY); under node no
  // page is attached, so the backend that calls it is never chosen.
  dk_yield: function (ms, idle) {
    return Asyncify.handleSleep(function (wakeUp) {
      dkHost.yieldFor(ms, idle !== 0, wakeUp);
    });
  },

  dk_watch_call: function (graphics) {
    dkHost.watchCall(graphics !== 0);
  },

  dk_watch_video__deps: ['$dkViews'],
  dk_watch_video: function (pixels, palette, top, bottom, graphics) {
    var views = dkViews(pixels, palette);
    dkHost.watchVideo(views.pixels, views.palette, top, bottom, graphics !== 0);
  },

  // Node's build only (its memory is shared with the watching thread).
  dk_watch_shared: function (counts, pixels, palette) {
    dkHost.watchShared(wasmMemory.buffer, counts, pixels, palette);
  },

  dk_console_line: function (reading) {
    dkHost.consoleLine(reading !== 0);
  },

  dk_write_png: function (path, pixels, palette) {
    return dkHost.writePng(UTF8ToString(path), HEAPU8.subarray(pixels, pixels + 640 * 480),
                           HEAPU8.subarray(palette, palette + 48)) ? 1 : 0;
  },
});
