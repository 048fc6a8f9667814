// page.js - the page around a program: starts its worker, shows the screen
// it posts at an integer scale, sends the mouse and keys to it, shows its
// console output and exit code, and watches that it still answers.
// Query parameters: program=dialogdemo|placeprompt and the settings that
// mean something in a tab, DIALOGKIT_MOUSE, DIALOGKIT_HEAP, DIALOGKIT_SCALE
// (the program checks them as natively: a bad value ends it with exit 2).
'use strict';
(function () {
  const PageSettings = ['DIALOGKIT_MOUSE', 'DIALOGKIT_HEAP', 'DIALOGKIT_SCALE'];
  // No heartbeat this long while not idle: the program spins out of reach.
  const BusyAfterMs = 2000;
  // Room the bar and the console keep below and above the screen.
  const ReservedHeight = 28 + 8 + 64;

  const params = new URLSearchParams(location.search);
  const program = params.get('program') || 'dialogdemo';
  const settings = {};
  for (const name of PageSettings) if (params.has(name)) settings[name] = params.get(name);

  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const statusEl = document.getElementById('status');
  const watchEl = document.getElementById('watch');
  const consoleEl = document.getElementById('console');
  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(640, 480);
  document.getElementById('program').textContent = program;
  document.title = program;

  // What tests and people can look at.
  const state = window.dialogkit = {
    program, running: false, exitCode: null, frames: 0, drawn: 0,
    inputSeq: 0, idleSeq: -1, idle: false, busy: false, scale: 1,
    firstFrameMs: null, // since the page's navigation started
    screen: null, palette: null, pointerShown: false,
  };

  // ---- the console ----
  const decoder = new TextDecoder();
  function consoleWrite(text) {
    let content = consoleEl.textContent;
    for (const ch of text) content = ch === '\b' ? content.slice(0, -1) : content + ch;
    consoleEl.textContent = content;
    consoleEl.scrollTop = consoleEl.scrollHeight;
  }

  // ---- the screen ----
  let arrow = null;       // the driver's arrow: rows of 'B', 'W', ' '
  let frameWanted = false;
  function draw() {
    frameWanted = false;
    if (!state.screen) return;
    const px = state.screen, pal = state.palette, out = image.data;
    for (let i = 0, o = 0; i < px.length; i++, o += 4) {
      const c = (px[i] & 15) * 3;
      out[o] = pal[c], out[o + 1] = pal[c + 1], out[o + 2] = pal[c + 2], out[o + 3] = 255;
    }
    context.putImageData(image, 0, 0);
    state.drawn = state.frames;
  }

  function cursorFor(scale) {
    if (!arrow) return 'default';
    const c = document.createElement('canvas');
    c.width = arrow.width * scale, c.height = arrow.height * scale;
    const g = c.getContext('2d');
    for (let y = 0; y < arrow.height; y++)
      for (let x = 0; x < arrow.width; x++) {
        const cell = arrow.rows[y * arrow.width + x];
        if (cell === ' ') continue;
        g.fillStyle = cell === 'B' ? '#000' : '#fff';
        g.fillRect(x * scale, y * scale, scale, scale);
      }
    return `url(${c.toDataURL('image/png')}) 0 0, default`;
  }
  let cursors = {};
  function showPointer() {
    const key = state.scale;
    if (!cursors[key]) cursors[key] = cursorFor(Math.min(key, 4));
    canvas.style.cursor = state.pointerShown && state.running ? cursors[key] : 'none';
  }

  // The largest integer scale that fits; DIALOGKIT_SCALE when it fits too.
  let scaleNoted = false;
  function layout() {
    const full = document.fullscreenElement === stage;
    const width = full ? screen.width : window.innerWidth;
    const height = full ? screen.height : window.innerHeight - ReservedHeight;
    const fits = Math.max(1, Math.floor(Math.min(width / 640, height / 480)));
    let scale = fits;
    const asked = parseInt(settings.DIALOGKIT_SCALE, 10);
    if (!full && asked >= 1 && asked <= 8) {
      scale = Math.min(asked, fits);
      if (asked > fits && !scaleNoted) {
        scaleNoted = true;
        consoleWrite(`DIALOGKIT_SCALE: ${asked} does not fit the page; scale ${fits} used\n`);
      }
    }
    state.scale = scale;
    canvas.style.width = 640 * scale + 'px';
    canvas.style.height = 480 * scale + 'px';
    stage.style.height = full ? '' : 480 * scale + 'px';
    showPointer();
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    canvas.focus();
  }
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);

  // The screenshot key: the screen as the same indexed PNG the native
  // build writes, downloaded as PROGRAM-N.png.
  let shots = 0;
  function screenshot() {
    if (!state.screen) return;
    dkPng.encodeAsync(state.screen, state.palette).then((bytes) => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
      link.download = `${program}-${++shots}.png`;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    });
    canvas.focus();
  }
  document.getElementById('screenshot').addEventListener('click', screenshot);

  // ---- the worker ----
  const worker = new Worker('worker.js');
  let lastHeard = performance.now();
  function setStatus(text) {
    statusEl.textContent = text;
  }

  worker.onmessage = (event) => {
    const m = event.data;
    lastHeard = performance.now();
    if (state.busy) state.busy = false, watchEl.textContent = '';
    switch (m.type) {
    case 'open':
      arrow = { rows: m.arrow, width: m.width, height: m.height };
      cursors = {};
      showPointer();
      break;
    case 'close':
      break;
    case 'frame':
      state.screen = m.pixels, state.palette = m.palette, state.frames++;
      if (state.firstFrameMs === null) state.firstFrameMs = performance.now();
      if (state.pointerShown !== m.pointer) state.pointerShown = m.pointer, showPointer();
      if (!frameWanted) frameWanted = true, requestAnimationFrame(draw);
      break;
    case 'beat':
      state.idle = m.idle;
      if (m.idle) state.idleSeq = m.seq;
      break;
    case 'out':
      consoleWrite(decoder.decode(new Uint8Array(m.bytes), { stream: true }));
      break;
    case 'text':
      consoleWrite(m.text);
      break;
    case 'exit':
      state.running = false, state.exitCode = m.code;
      setStatus(`exit code ${m.code}`);
      showPointer();
      if (state.screen) draw();
      worker.terminate();
      break;
    }
  };
  worker.onerror = (event) => {
    if (state.exitCode !== null) return;
    consoleWrite(`${event.message}\n`);
    state.running = false;
    setStatus('stopped by an error');
    worker.terminate();
  };

  setInterval(() => {
    if (!state.running || state.idle) return;
    if (performance.now() - lastHeard < BusyAfterMs) return;
    state.busy = true;
    watchEl.textContent = 'busy: the program is not waiting for input and does not answer';
  }, 250);

  function send(kind, a, b, name) {
    if (!state.running) return;
    state.inputSeq++;
    state.idle = false;
    worker.postMessage({ type: 'input', kind, a: a | 0, b: b | 0, name: name || '',
                         seq: state.inputSeq });
  }
  // The kinds as browser.cpp numbers them.
  const Kind = { Pointer: 1, Button: 2, ReleaseAll: 3, Text: 4, Key: 5, Ctrl: 6, Break: 7 };
  state.send = send, state.Kind = Kind;

  // ---- the mouse ----
  function pointerAt(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * 640 / box.width);
    const y = Math.floor((event.clientY - box.top) * 480 / box.height);
    send(Kind.Pointer, Math.min(639, Math.max(0, x)), Math.min(479, Math.max(0, y)));
  }
  const ButtonBits = [0, 2, 1]; // DOM left, middle, right -> driver bits
  const held = new Set();
  canvas.addEventListener('pointermove', pointerAt);
  canvas.addEventListener('pointerdown', (event) => {
    canvas.focus();
    if (event.button > 2) return;
    // Captured: the release comes here even outside the canvas.
    canvas.setPointerCapture(event.pointerId);
    pointerAt(event);
    held.add(event.button);
    send(Kind.Button, ButtonBits[event.button], 1);
    event.preventDefault();
  });
  function release(event) {
    if (!held.has(event.button)) return;
    held.delete(event.button);
    pointerAt(event);
    send(Kind.Button, ButtonBits[event.button], 0);
  }
  canvas.addEventListener('pointerup', release);
  window.addEventListener('pointerup', release);
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  function focusLost() {
    held.clear();
    send(Kind.ReleaseAll);
  }
  window.addEventListener('blur', focusLost);
  document.addEventListener('visibilitychange', () => { if (document.hidden) focusLost(); });

  // ---- the keys: host keys first, then the PC keys by the names of the
  // machine's one table of PC keys (machine/keys.h) ----
  const Named = {
    Enter: 'Enter', Backspace: 'Backspace', Tab: 'Tab', Escape: 'Escape',
    ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right',
    Home: 'Home', End: 'End', PageUp: 'PageUp', PageDown: 'PageDown',
    Insert: 'Insert', Delete: 'Delete',
  };
  for (let f = 1; f <= 12; f++) Named['F' + f] = 'F' + f;

  function pcKey(event) {
    const ctrl = event.ctrlKey, alt = event.altKey || event.metaKey;
    if ((event.key === 'Pause' || event.key === 'Cancel') && ctrl) return { brk: true };
    if (Named[event.key]) return { name: Named[event.key] };
    if (ctrl && !alt) {
      // Ctrl+letter by the layout's letter, else by the key's place.
      let letter = /^[a-z]$/i.test(event.key) ? event.key.toUpperCase() : null;
      if (!letter && /^Key[A-Z]$/.test(event.code)) letter = event.code[3];
      return letter ? { ctrl: letter.charCodeAt(0) - 64 } : null;
    }
    if (!alt && [...event.key].length === 1) return { text: event.key.codePointAt(0) };
    return null;
  }

  function typeText(text) {
    let afterCr = false;
    for (const ch of text) {
      if (ch === '\n' && afterCr) { afterCr = false; continue; }
      afterCr = ch === '\r';
      if (ch === '\r' || ch === '\n') send(Kind.Key, 0, 0, 'Enter');
      else if (ch === '\t') send(Kind.Key, 0, 0, 'Tab');
      else send(Kind.Text, ch.codePointAt(0));
    }
  }

  document.addEventListener('keydown', (event) => {
    if (event.target !== canvas && event.target !== document.body) return;
    if ((event.altKey && event.key === 'Enter') || event.key === 'F11') {
      if (!event.repeat) toggleFullscreen();
      event.preventDefault();
      return;
    }
    if (event.ctrlKey && event.key === 'F5') {
      if (!event.repeat) screenshot();
      event.preventDefault();
      return;
    }
    // Ctrl+Shift+V: the clipboard as typed keys, where the browser lets the
    // page read it (the paste event below, or the clipboard API).
    if (event.ctrlKey && event.shiftKey && event.code === 'KeyV') {
      if (navigator.clipboard && navigator.clipboard.readText)
        navigator.clipboard.readText().then(typeText, () => {});
      event.preventDefault();
      return;
    }
    const key = pcKey(event);
    if (!key) return;
    event.preventDefault();
    if (key.brk) send(Kind.Break);
    else if (key.ctrl) send(Kind.Ctrl, key.ctrl);
    else if (key.name) send(Kind.Key, 0, 0, key.name);
    else send(Kind.Text, key.text);
  });
  document.addEventListener('paste', (event) => {
    typeText(event.clipboardData.getData('text/plain'));
    event.preventDefault();
  });

  layout();
  state.running = true;
  setStatus('running');
  worker.postMessage({ type: 'start', program, settings });
  canvas.focus();
})();
