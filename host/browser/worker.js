// worker.js - the page's Web Worker: runs one program off the page's main
// thread, so a program that spins never freezes the tab. It takes input
// from the page as messages, queued until the program polls for it, and
// posts the screen, console output, a heartbeat and the exit code back.
// No shared memory: it works from any static web server.
'use strict';
const Programs = ['dialogdemo', 'placeprompt'];
// The page hears from a program that is not idle at least this often.
const BeatEveryMs = 250;

const queue = [];
let wake = null;          // ends the current idle wait early
let inputSeq = 0;         // the last input the page sent
let lastBeat = 0, lastBeatIdle = false, lastBeatSeq = -1;
let shown = false, pointerShown = false;
let ended = false;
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

function postFrame(pixels, palette) {
  const copy = pixels.slice();
  post({ type: 'frame', pixels: copy, palette: palette.slice(), pointer: pointerShown },
       [copy.buffer]);
}

// The heartbeat: whether the program waits for input, and the last input it
// has taken in by then.
function beat(idle) {
  const now = performance.now();
  if (idle === lastBeatIdle && inputSeq === lastBeatSeq && now - lastBeat < BeatEveryMs) return;
  lastBeat = now, lastBeatIdle = idle, lastBeatSeq = inputSeq;
  post({ type: 'beat', idle, seq: inputSeq });
}

self.dkHost = {
  pageAttached: true,
  settings: {},
  open(title, arrow, width, height) {
    shown = true;
    post({ type: 'open', title, arrow, width, height });
  },
  close() {
    shown = false;
    post({ type: 'close' });
  },
  present(pixels, palette, pointer) {
    pointerShown = pointer;
    postFrame(pixels, palette);
  },
  // Every drawing goes to the page at once: a program that then spins
  // without polling still has its last screen shown.
  watchVideo(pixels, palette, graphics) {
    if (shown && graphics) postFrame(pixels, palette);
  },
  watchCall() {},
  nextEvent() {
    return queue.shift();
  },
  yieldFor(ms, idle, resume) {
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
  // Path settings do not apply in a tab, so nothing asks for a PNG file.
  writePng() {
    return false;
  },
  // The program's end: the exit code to the page, and the throw that
  // unwinds the program is no error to report.
  quit(status, toThrow) {
    ended = true;
    post({ type: 'exit', code: status });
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
      post({ type: 'exit', code: 2 });
      return;
    }
    self.dkHost.settings = message.settings;
    importScripts(message.program + '.js');
  }
};
