// runner.js - runs a program of the web build under node, as the native
// program runs: real files, the process's settings, standard streams, exit
// code. The program runs in a worker thread; this thread is its watchdog
// and its signal waiter, which the program cannot have as threads of its
// own (the browser build's machine has no threads). It reads what it needs
// straight out of the program's memory, which the node build shares:
// - no machine call and no drawing for 2 s while not waiting for standard
//   input: the program spins where no input can reach it, and the run ends
//   as "input ended", exit 3;
// - SIGINT or SIGTERM: the run ends at once, exit 255.
// Both stops do what the machine's stop path does: the screenshot if asked
// and graphics mode is on (the screen as the stopped program left it), the
// trace's "exit N" line.
'use strict';
const { MessageChannel, Worker, receiveMessageOnPort } = require('worker_threads');
const fs = require('fs');
const path = require('path');
const png = require('./png.js');
const layout = require('./watch-layout.js');
const outputRing = require('./output-ring.js');
const stdin = require('./stdin.js');
const { Watch } = layout;

const SpinLimitMs = 2000;
const WatchTickMs = 20;

module.exports = function run(program) {
  // The program tells where its counts and screen lie once, before main;
  // the message is taken here when needed, so a stop never misses it.
  const { port1, port2 } = new MessageChannel();
  const output = outputRing.create();
  const stdinWay = stdin.prepare(stdin.way()), stdinCount = stdin.createCount();
  const worker = new Worker(path.join(__dirname, 'node-worker.js'),
                            { workerData: { program, port: port2, output, stdinWay, stdinCount },
                              transferList: [port2] });
  const writer = outputRing.follow(outputRing.views(output), output);
  let shared = null;
  function sharedViews() {
    const told = shared ? null : receiveMessageOnPort(port1);
    if (told) shared = layout.views(told.message);
    return shared;
  }
  let stopped = false;

  async function stopFromOutside(code, message) {
    if (stopped) return;
    stopped = true;
    clearInterval(ticker);
    await worker.terminate();
    stdin.settle(stdinCount);
    writer.stop();
    if (message) fs.writeSync(2, message);
    const views = sharedViews(), shot = process.env.DIALOGKIT_SCREENSHOT;
    if (shot && views && Atomics.load(views.watch, Watch.Graphics) &&
        !png.writeFileNode(shot, views.screen, views.palette))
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
    const views = sharedViews(), now = Date.now();
    const nowCalls = views ? Atomics.load(views.watch, Watch.Calls) : 0;
    const nowVideo = views ? Atomics.load(views.watch, Watch.Video) : 0;
    // The watch starts with the machine: at its first call.
    if (nowCalls === 0 || nowCalls !== calls || nowVideo !== video ||
        Atomics.load(views.watch, Watch.Waiting)) {
      calls = nowCalls, video = nowVideo, since = now;
      return;
    }
    if (now - since >= SpinLimitMs) stopFromOutside(3, 'input ended\n');
  }, WatchTickMs);

  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => stopFromOutside(255));

  worker.on('error', (error) => {
    if (stopped) return;
    stopped = true;
    stdin.settle(stdinCount);
    writer.stop();
    fs.writeSync(2, `${program}: ${error && error.stack ? error.stack : error}\n`);
    process.exit(70);
  });
  // The program's own end: its output written out first (however long that
  // takes: a signal meanwhile is ignored, as natively once the program ends).
  worker.on('exit', (code) => {
    if (stopped) return;
    stopped = true;
    clearInterval(ticker);
    stdin.settle(stdinCount);
    writer.finish().then(() => process.exit(code));
  });
};
