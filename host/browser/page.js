// page.js - the page around a program: starts its worker, shows the rows of
// the screen it posts at a whole number of device pixels per screen pixel,
// sends the mouse, keys and taps to it (page-input.js), shows its console
// output and exit code, watches that it still answers, and replays,
// records and shares input scripts (page-scripts.js).
// Query parameters: program=dialogdemo|placeprompt and the settings that
// mean something in a tab, DIALOGKIT_MOUSE, DIALOGKIT_HEAP, DIALOGKIT_SCALE
// (the program checks them as natively: a bad value ends it with exit 2).
// The fragment #script=... carries a script to replay (script-link.js).
'use strict';
(function () {
  const Programs = ['dialogdemo', 'placeprompt'];
  const PageSettings = ['DIALOGKIT_MOUSE', 'DIALOGKIT_HEAP', 'DIALOGKIT_SCALE'];
  // Ticks of the page's clock (ClockTickMs each) without a word from a
  // program that is not idle: it spins out of reach.
  const ClockTickMs = 250, BusyAfterTicks = 8;
  // Where a run's files are in the program's memory file system.
  const ScriptFile = 'session.script', TraceFile = 'trace.txt', RecordFile = 'recorded.script';

  const params = new URLSearchParams(location.search);
  const program = params.get('program') || 'dialogdemo';
  const settings = {};
  for (const name of PageSettings) if (params.has(name)) settings[name] = params.get(name);

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen'), stage = $('stage'), consoleEl = $('console');
  const context = canvas.getContext('2d');
  const image = context.createImageData(640, 480);

  // ---- the page's text for the program ----
  $('program').textContent = program;
  document.title = 'dialogkit: ' + program;
  if (Programs.includes(program)) {
    $('howto').hidden = program !== 'dialogdemo';
    $('howto-placeprompt').hidden = program !== 'placeprompt';
    $('program-' + program).setAttribute('aria-current', 'page');
    canvas.style.backgroundImage = `url(${program}-start.png)`;
  }

  // What tests and people can look at.
  const state = window.dialogkit = {
    program, running: false, exitCode: null, frames: 0, drawn: 0, runs: 0,
    inputSeq: 0, idleSeq: -1, idle: false, busy: false, scale: 1,
    firstFrameMs: null, // since the page's navigation started: the first frame
    shownMs: null,      // and the first screen of the program shown
    screen: new Uint8Array(640 * 480), palette: null, pointerShown: false,
    script: null,       // the script of this run, if one replays
    recording: false,   // this run records a script
    shots: [],          // a replayed script's shots: {name, pixels, palette}
    trace: null, recorded: null, link: null,
  };

  // ---- the console ----
  let decoder = new TextDecoder();
  function consoleWrite(text) {
    let content = consoleEl.textContent;
    for (const ch of text) content = ch === '\b' ? content.slice(0, -1) : content + ch;
    consoleEl.textContent = content;
    consoleEl.scrollTop = consoleEl.scrollHeight;
  }

  // ---- the screen: the rows changed since the last animation frame ----
  let arrow = null;       // the driver's arrow: rows of 'B', 'W', ' '
  let dirtyTop = 480, dirtyBottom = -1;
  let frameWanted = false;
  function draw() {
    frameWanted = false;
    if (!state.palette || dirtyTop > dirtyBottom) return;
    const px = state.screen, pal = state.palette, out = image.data;
    for (let i = dirtyTop * 640, o = i * 4, end = (dirtyBottom + 1) * 640; i < end; i++, o += 4) {
      const c = (px[i] & 15) * 3;
      out[o] = pal[c], out[o + 1] = pal[c + 1], out[o + 2] = pal[c + 2], out[o + 3] = 255;
    }
    context.putImageData(image, 0, 0, 0, dirtyTop, 640, dirtyBottom - dirtyTop + 1);
    dirtyTop = 480, dirtyBottom = -1;
    state.drawn = state.frames;
  }
  function changed(top, bottom) {
    dirtyTop = Math.min(dirtyTop, top), dirtyBottom = Math.max(dirtyBottom, bottom);
    if (revealed && !frameWanted) frameWanted = true, requestAnimationFrame(draw);
  }
  // A run's screen shows once its start-up drawing is done: it first waits
  // for input, or ends; or, for one that never waits, it still answers a
  // second (RevealAfterTicks of the page's clock) after its first frame, or
  // it does not answer at all (the busy notice). Until then the still of
  // the first screen, or the last run's screen, stays, and no half-drawn
  // start-up (the black of entering graphics mode) is shown, however long
  // a busy machine holds the program up in the middle of it.
  const RevealAfterTicks = 4;
  let revealed = false, ticksSinceFrame = -1;
  function reveal() {
    if (revealed) return;
    revealed = true;
    if (state.shownMs === null && state.palette) state.shownMs = performance.now();
    changed(0, 479);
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
    const css = Math.max(1, Math.round(state.scale / (window.devicePixelRatio || 1)));
    if (!cursors[css]) cursors[css] = cursorFor(Math.min(css, 4));
    canvas.style.cursor = state.pointerShown && state.running ? cursors[css] : 'none';
  }

  // ---- layout: k device pixels per screen pixel, on whole device pixels ----
  // The largest k that fits (DIALOGKIT_SCALE, in CSS pixels, when it fits
  // too); the canvas is k x 640 / devicePixelRatio CSS pixels wide and
  // placed where its edges fall on device pixels, so every screen column
  // and row is exactly k device pixels.
  const BarRoom = 48;
  let scaleNoted = false, laidOutRatio = 0;
  function layout() {
    const ratio = laidOutRatio = window.devicePixelRatio || 1;
    const full = document.fullscreenElement === stage;
    const width = full ? screen.width : document.documentElement.clientWidth;
    const height = full ? screen.height : Math.max(240, window.innerHeight - BarRoom);
    const fits = Math.max(1, Math.floor(Math.min(width * ratio / 640, height * ratio / 480)));
    let k = fits;
    const asked = parseInt(settings.DIALOGKIT_SCALE, 10);
    if (!full && asked >= 1 && asked <= 8) {
      const wanted = Math.max(1, Math.floor(asked * ratio));
      k = Math.min(wanted, fits);
      if (wanted > fits && !scaleNoted) {
        scaleNoted = true;
        consoleWrite(`DIALOGKIT_SCALE: ${asked} does not fit the page; a smaller scale used\n`);
      }
    }
    state.scale = k;
    const w = k * 640 / ratio, h = k * 480 / ratio;
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    stage.style.height = full ? '' : h + 'px';
    // The stage's own place, in device pixels, decides the snapped offset.
    const box = stage.getBoundingClientRect();
    const stageLeft = box.left + window.scrollX, stageTop = box.top + window.scrollY;
    const boxW = full ? screen.width : box.width, boxH = full ? screen.height : h;
    const left = Math.round((stageLeft + Math.max(0, (boxW - w) / 2)) * ratio) / ratio - stageLeft;
    const top = Math.round((stageTop + Math.max(0, (boxH - h) / 2)) * ratio) / ratio - stageTop;
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    showPointer();
  }
  let ratioQuery = null;
  function watchRatio() {
    if (ratioQuery) ratioQuery.removeEventListener('change', onRatio);
    ratioQuery = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    ratioQuery.addEventListener('change', onRatio);
  }
  function onRatio() {
    watchRatio();
    layout();
  }
  watchRatio();
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  new ResizeObserver(layout).observe(document.body);

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    canvas.focus({ preventScroll: true });
  }
  $('fullscreen').addEventListener('click', toggleFullscreen);

  // ---- downloads ----
  function download(name, blob) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }
  // A link that offers Text (a string or a Blob) as the file Name.
  function offer(id, name, text) {
    const link = $(id);
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = name;
    link.hidden = false;
  }

  // The screenshot key: the screen as the same indexed PNG the native
  // build writes, downloaded as PROGRAM-N.png.
  let screenshots = 0;
  function screenshot() {
    if (!state.palette) return;
    const name = `${program}-${++screenshots}.png`;
    state.send(state.Kind.Saved, 0, 0, name); // a recording writes its shot line
    dkPng.encodeAsync(state.screen, state.palette).then((bytes) =>
      download(name, new Blob([bytes], { type: 'image/png' })));
    canvas.focus({ preventScroll: true });
  }
  $('screenshot').addEventListener('click', screenshot);

  // A replayed script's shot: a thumbnail that downloads the PNG file.
  function addShot(name, pixels, pal) {
    state.shots.push({ name, pixels, palette: pal });
    dkPng.encodeAsync(pixels, pal).then((bytes) => {
      const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
      const link = document.createElement('a');
      link.href = url, link.download = name.replace(/^.*\//, ''), link.title = name;
      const img = document.createElement('img');
      img.src = url, img.alt = name;
      link.append(img, name);
      $('shots').append(link);
    });
  }

  // ---- the run: a worker with one program ----
  let worker = null;
  let run = { script: null, record: false };
  let silentTicks = 0;
  function setStatus(text) {
    $('status').textContent = text;
  }

  function start(next) {
    if (worker) worker.terminate();
    run = next;
    state.runs++;
    state.running = true, state.exitCode = null, state.idle = false, state.busy = false;
    state.idleSeq = -1, state.inputSeq = 0, state.shots = [];
    state.script = run.script, state.recording = run.record;
    state.trace = null, state.recorded = null;
    $('shots').textContent = '';
    $('watch').textContent = '';
    $('run-again').hidden = true;
    $('trace').hidden = true;
    consoleEl.textContent = '';
    decoder = new TextDecoder();
    silentTicks = 0;
    revealed = false, ticksSinceFrame = -1;
    const record = $('record');
    record.textContent = run.record ? 'Stop recording' : 'Record';
    record.setAttribute('aria-pressed', run.record ? 'true' : 'false');
    const runSettings = Object.assign({}, settings);
    const files = {}, outputs = [];
    if (run.script !== null) {
      files[ScriptFile] = run.script;
      // Shown in the tab, at the speed of real time, as in a window.
      runSettings.DIALOGKIT_SCRIPT = '/run/' + ScriptFile;
      runSettings.DIALOGKIT_DISPLAY = 'window';
    }
    // Every run keeps its trace, packed as it is written (worker.js).
    runSettings.DIALOGKIT_TRACE = '/run/' + TraceFile;
    if (run.record) {
      runSettings.DIALOGKIT_RECORD = '/run/' + RecordFile;
      outputs.push(RecordFile);
    }
    worker = new Worker('worker.js');
    worker.onmessage = onMessage;
    worker.onerror = onError;
    setStatus(run.script !== null ? 'replaying the script' : run.record ? 'recording' : 'running');
    worker.postMessage({ type: 'start', program, settings: runSettings, files, outputs,
                         packed: [TraceFile] });
    canvas.focus({ preventScroll: true });
  }

  // The run's trace, unpacked from its gzip blob: offered as a download,
  // and as text for a look from the console or a test while it is small.
  const TraceTextLimit = 16 << 20;
  function traceArrived(gz, runs) {
    new Response(gz.stream().pipeThrough(new DecompressionStream('gzip'))).blob()
      .then((blob) => {
        if (runs !== state.runs) return; // a newer run has started meanwhile
        offer('trace', `${program}-trace.txt`, blob);
        return blob.size <= TraceTextLimit ? blob.text() : null;
      })
      .then((text) => {
        if (runs === state.runs && text !== undefined) state.trace = text;
      });
  }

  function ended(code, files, packed) {
    reveal();
    state.running = false, state.exitCode = code;
    setStatus(`exit code ${code}`);
    $('watch').textContent = '';
    $('run-again').hidden = false;
    showPointer();
    draw();
    worker.terminate();
    worker = null;
    const record = $('record');
    record.textContent = 'Record';
    record.setAttribute('aria-pressed', 'false');
    files = files || {};
    if (packed && packed[TraceFile]) traceArrived(packed[TraceFile], state.runs);
    if (files[RecordFile] != null) {
      state.recorded = files[RecordFile];
      offer('recording', `${program}-session.script`, state.recorded);
      scripts.share(state.recorded);
    }
  }

  function onMessage(event) {
    const m = event.data;
    silentTicks = 0;
    if (state.busy) state.busy = false, $('watch').textContent = '';
    switch (m.type) {
    case 'open':
      arrow = { rows: m.arrow, width: m.width, height: m.height };
      cursors = {};
      showPointer();
      break;
    case 'close':
      break;
    case 'frame':
      state.screen.set(m.pixels, m.top * 640);
      state.palette = m.palette, state.frames++;
      if (state.firstFrameMs === null) state.firstFrameMs = performance.now();
      if (ticksSinceFrame < 0) ticksSinceFrame = 0;
      changed(m.top, m.top + m.pixels.length / 640 - 1);
      break;
    case 'pointer':
      state.pointerShown = m.shown;
      showPointer();
      break;
    case 'beat':
      if (m.idle || ticksSinceFrame >= RevealAfterTicks) reveal();
      state.idle = m.idle;
      if (m.idle) state.idleSeq = m.seq;
      break;
    case 'out':
      consoleWrite(decoder.decode(new Uint8Array(m.bytes), { stream: true }));
      break;
    case 'text':
      consoleWrite(m.text);
      break;
    case 'line':
      // A line read: on a touch screen the on-screen keyboard comes up.
      $('console-label').textContent = m.reading ? 'Console output (reading a line)' :
        'Console output';
      if (m.reading) input.lineRead();
      break;
    case 'shot':
      addShot(m.name, m.pixels, m.palette);
      break;
    case 'exit':
      ended(m.code, m.files, m.packed);
      break;
    }
  }
  function onError(event) {
    if (state.exitCode !== null) return;
    consoleWrite(`${event.message}\n`);
    state.running = false;
    setStatus('stopped by an error');
    $('run-again').hidden = false;
    worker.terminate();
  }

  // The page's clock: a worker of its own that ticks in real time, so a
  // browser's virtual time (which runs the page's timers ahead) cannot make
  // a busy program of a quiet moment.
  const clock = new Worker(URL.createObjectURL(new Blob(
    [`setInterval(() => postMessage(0), ${ClockTickMs});`], { type: 'text/javascript' })));
  clock.onmessage = () => {
    // A ratio change that the media query's event did not fit the canvas
    // to (once in some 20 changes under load in chromium): fitted again at
    // the next tick all the same.
    if ((window.devicePixelRatio || 1) !== laidOutRatio) onRatio();
    if (ticksSinceFrame >= 0) ticksSinceFrame++;
    if (!state.running || state.idle) return silentTicks = 0, undefined;
    if (++silentTicks < BusyAfterTicks || state.busy) return;
    state.busy = true;
    reveal();
    $('watch').textContent = 'busy: the program is not waiting for input and does not answer';
  };

  function send(kind, a, b, name) {
    if (!state.running || !worker) return;
    state.inputSeq++;
    state.idle = false;
    worker.postMessage({ type: 'input', kind, a: a | 0, b: b | 0, name: name || '',
                         seq: state.inputSeq });
  }
  // The kinds as browser.cpp numbers them.
  const Kind = { Pointer: 1, Button: 2, ReleaseAll: 3, Text: 4, Key: 5, Ctrl: 6, Break: 7,
                 Stop: 8, Saved: 9, Paste: 10 };
  state.send = send, state.Kind = Kind;

  $('run-again').addEventListener('click', () => start({ script: run.script, record: false }));

  // ---- scripts: loaded, dropped, recorded, shared (page-scripts.js) ----
  const scripts = dkPageScripts({ stage, state, start, stopRecording: () => send(Kind.Stop),
                                  consoleWrite });

  // ---- the mouse, taps and keys (page-input.js) ----
  const input = dkPageInput({ canvas, keyboard: $('keyboard'), send, Kind, toggleFullscreen,
                              screenshot });

  layout();
  if (!scripts.fromFragment()) start({ script: null, record: false });
})();
