// runner.js - runs a program of the web build under node, as the native
// program runs: real files, the process's settings, standard streams, exit
// code. The program runs in a worker thread; this thread is its watchdog
// and its signal waiter, which the program cannot have as threads of its
// own (a build without threads):
// - no machine call and no drawing for 2 s while not waiting for standard
//   input: the program spins where no input can reach it, and the run ends
//   as "input ended", exit 3;
// - SIGINT or SIGTERM: the run ends at once, exit 255.
// Both stops do what the machine's stop path does: the screenshot if asked
// and graphics mode is on, the trace's "exit N" line.
'use strict';
const { Worker } = require('worker_threads');
const fs = require('fs');
const path = require('path');
const png = require('./png.js');
const layout = require('./watch-layout.js');

const SpinLimitMs = 2000;
const WatchTickMs = 20;

module.exports = function run(program) {
  const shared = layout.create();
  const { watch, screen, palette, Watch } = layout.views(shared);
  const worker = new Worker(path.join(__dirname, 'node-worker.js'),
                            { workerData: { program, shared } });
  let stopped = false;

  async function stopFromOutside(code, message) {
    if (stopped) return;
    stopped = true;
    clearInterval(ticker);
    await worker.terminate();
    if (message) fs.writeSync(2, message);
    const shot = process.env.DIALOGKIT_SCREENSHOT;
    if (shot && Atomics.load(watch, Watch.Graphics) && !png.writeFileNode(shot, screen, palette))
      fs.writeSync(2, `DIALOGKIT_SCREENSHOT: cannot write ${shot}\n`);
    const trace = process.env.DIALOGKIT_TRACE;
    if (trace) {
      try {
        fs.appendFileSync(trace, `exit ${code}\n`);
      } catch (e) { /* the program could not open it either */ }
    }
    process.exit(code);
  }

  let calls = -1, video = -1, since = Date.now();
  const ticker = setInterval(() => {
    const nowCalls = Atomics.load(watch, Watch.Calls), nowVideo = Atomics.load(watch, Watch.Video);
    const now = Date.now();
    // The watch starts with the machine: at its first call.
    if (nowCalls === 0 || nowCalls !== calls || nowVideo !== video ||
        Atomics.load(watch, Watch.Waiting)) {
      calls = nowCalls, video = nowVideo, since = now;
      return;
    }
    if (now - since >= SpinLimitMs) stopFromOutside(3, 'input ended\n');
  }, WatchTickMs);

  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => stopFromOutside(255));

  worker.on('error', (error) => {
    if (stopped) return;
    stopped = true;
    fs.writeSync(2, `${program}: ${error && error.stack ? error.stack : error}\n`);
    process.exit(70);
  });
  worker.on('exit', (code) => {
    if (stopped) return;
    stopped = true;
    process.exit(code);
  });
};
