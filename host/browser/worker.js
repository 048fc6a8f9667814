// worker.js - the page's Web Worker: runs one program off the page's main
// thread, so a program that spins never freezes the tab. It takes input
// from the page as messages, queued until the program polls for it, and
// posts the screen's changed rows, console output, a heartbeat, the shots
// of a script and the exit code (with the run's trace and recording) back.
// No shared memory: it works from any static web server.
'use strict';
const Programs = ['dialogdemo', 'placeprompt'];
// The page hears from a program that is not idle at least this often.
const BeatEveryMs = 250;
// Changed rows go to the page at most once per frame of a 60 Hz display.
const FrameMs = 16;
// Where a run's files live in the program's memory file system.
const RunFolder = '/run';

const queue = [];
let wake = null;          // ends the current idle wait early
let inputSeq = 0;         // the last input the page sent
let lastBeat = 0, lastBeatIdle = false, lastBeatSeq = -1;
let shown = false, pointerShown = null;
let ended = false;
let files = {};           // the run's files by name: written before main
let outputs = [];         // the names of the files the page gets at the end
let packed = {};          // files the program writes into a gzip stream, by name
let fileSystem = null;
const channel = new MessageChannel();
let afterTurn = null;     // the program resumes here after one turn round
channel.port1.onmessage = () => {
  const resume = afterTurn;
  afterTurn = null;
  if (resume) resume();
};

function post(message, transfer) {
  self.postMessage(message, transfer || []);
}

// ---- the screen: the rows changed since the last frame, as one band ----
let screen = null, palette = null;   // views of the program's screen
let pendingTop = 480, pendingBottom = -1;
let lastFrame = -Infinity;
// Until the program first yields, every drawing goes out at once: a
// program that draws and then spins without polling still shows its
// screen. After that the band waits for the next frame's time.
let yielded = false;

function flushFrame() {
  if (pendingTop > pendingBottom || !shown) return;
  const rows = screen.slice(pendingTop * 640, (pendingBottom + 1) * 640);
  post({ type: 'frame', top: pendingTop, pixels: rows, palette: palette.slice() }, [rows.buffer]);
  pendingTop = 480, pendingBottom = -1;
  lastFrame = performance.now();
}

function frameDue() {
  return pendingTop <= pendingBottom && performance.now() - lastFrame >= FrameMs;
}

function postPointer(pointer) {
  if (pointer === pointerShown) return;
  pointerShown = pointer;
  post({ type: 'pointer', shown: pointer });
}

// The heartbeat: whether the program waits for input, and the last input it
// has taken in by then.
function beat(idle) {
  const now = performance.now();
  if (idle === lastBeatIdle && inputSeq === lastBeatSeq && now - lastBeat < BeatEveryMs) return;
  lastBeat = now, lastBeatIdle = idle, lastBeatSeq = inputSeq;
  post({ type: 'beat', idle, seq: inputSeq });
}

// A file the program writes that may grow without end (the trace of an
// interactive run: a line for each of the mouse driver's polls, hundreds
// for each pointer move): a device whose writes go into a gzip stream, so
// the worker keeps it packed (its repeated lines to a fraction of a
// percent) and the page unpacks it for the download.
const PackedDevice = 64;  // a major number the runtime leaves free
// A browser without gzip streams (older ones) keeps none of it: the page
// could not unpack it either.
function packedFile(FS, path, minor) {
  const gzip = typeof CompressionStream === 'function' ? new CompressionStream('gzip') : null;
  const writer = gzip && gzip.writable.getWriter();
  const blob = gzip && new Response(gzip.readable).blob();
  const dev = FS.makedev(PackedDevice, minor);
  FS.registerDevice(dev, {
    write(stream, buffer, offset, length) {
      if (writer) writer.write(buffer.slice(offset, offset + length));
      return length;
    },
  });
  FS.mkdev(path, dev);
  return () => writer ? writer.close().then(() => blob) : Promise.resolve(null);
}

function readOutput(name) {
  try {
    return fileSystem.readFile(RunFolder + '/' + name, { encoding: 'utf8' });
  } catch (e) {
    return null;
  }
}

self.dkHost = {
  pageAttached: true,
  settings: {},
  open(title, arrow, width, height) {
    shown = true;
    post({ type: 'open', title, arrow, width, height });
  },
  close() {
    flushFrame();
    shown = false;
    post({ type: 'close' });
  },
  present(pointer, force) {
    postPointer(pointer);
    if (force || frameDue()) flushFrame();
  },
  watchVideo(pixels, pal, top, bottom, graphics) {
    screen = pixels, palette = pal;
    if (!graphics) return;
    pendingTop = Math.min(pendingTop, top), pendingBottom = Math.max(pendingBottom, bottom);
    if (!yielded || frameDue()) flushFrame();
  },
  watchCall() {
    if (pendingTop <= pendingBottom && frameDue()) flushFrame();
  },
  nextEvent() {
    return queue.shift();
  },
  yieldFor(ms, idle, resume) {
    yielded = true;
    if (idle || frameDue()) flushFrame();
    beat(idle);
    if (ms === 0 || queue.length > 0) {
      afterTurn = resume;
      channel.port2.postMessage(0);
      return;
    }
    const timer = setTimeout(() => wake(), ms);
    wake = () => {
      clearTimeout(timer);
      wake = null;
      resume();
    };
  },
  // The run's files (a script to replay) into the memory file system.
  wrapFs(FS) {
    fileSystem = FS;
    FS.mkdir(RunFolder);
    for (const name in files) FS.writeFile(RunFolder + '/' + name, files[name]);
    Object.keys(packed).forEach((name, minor) => {
      packed[name] = packedFile(FS, RunFolder + '/' + name, minor);
    });
  },
  consoleLine(reading) {
    post({ type: 'line', reading });
  },
  // Standard input: a tab has none, so a read finds its end.
  stdin() {
    return null;
  },
  stdout(byte) {
    if (byte !== null) post({ type: 'out', bytes: [byte] });
  },
  stderr(byte) {
    if (byte !== null) post({ type: 'out', bytes: [byte] });
  },
  message(text) {
    post({ type: 'text', text });
  },
  // A script's shot: the screen to the page, which makes the PNG file (the
  // browser deflates asynchronously; the program cannot wait for it).
  writePng(path, pixels, pal) {
    const name = path.startsWith(RunFolder + '/') ? path.slice(RunFolder.length + 1) : path;
    const copy = pixels.slice();
    post({ type: 'shot', name, pixels: copy, palette: pal.slice() }, [copy.buffer]);
    return true;
  },
  // The program's end: the last rows, the exit code and the run's output
  // files to the page (the packed ones as gzip blobs, once their streams
  // have ended); the throw that unwinds the program is no error.
  quit(status, toThrow) {
    ended = true;
    flushFrame();
    const out = {};
    for (const name of outputs) out[name] = readOutput(name);
    const names = Object.keys(packed);
    // The end is posted whatever becomes of the packed files.
    Promise.all(names.map((name) => packed[name]().catch(() => null))).then((blobs) => {
      const gz = {};
      names.forEach((name, i) => { if (blobs[i]) gz[name] = blobs[i]; });
      post({ type: 'exit', code: status, files: out, packed: gz });
    });
    throw toThrow;
  },
};

self.addEventListener('error', (event) => {
  if (ended) event.preventDefault();
});

self.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'input') {
    queue.push(message);
    inputSeq = message.seq;
    if (wake) wake();
  } else if (message.type === 'start') {
    if (!Programs.includes(message.program)) {
      post({ type: 'text', text: `no program named ${message.program}\n` });
      post({ type: 'exit', code: 2, files: {} });
      return;
    }
    self.dkHost.settings = message.settings;
    files = message.files || {};
    outputs = message.outputs || [];
    for (const name of message.packed || []) packed[name] = null;
    importScripts(message.program + '.js');
  }
};
