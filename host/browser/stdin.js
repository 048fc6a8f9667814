// stdin.js - the program's standard input under node, read by the worker
// (node-worker.js) so that what the program does not take is left for
// whoever reads next, as natively, where the machine reads a byte at a time
// (`printf 'B\nrest\n' | (placeprompt; cat)` prints "rest"). No read may
// hold the worker: a worker ends only between its steps, and the process
// only once its workers have (a read waiting on node's thread pool holds
// the process's end too), so a SIGTERM to a program waiting for a line
// nobody types would hang.
// - A regular file (or a block device) never keeps a read waiting: the
//   worker reads it ahead, 64 KiB at a time, at positions of its own
//   (pread), and at the run's end, however it ends (exit, stop, signal),
//   the file's offset is moved on by what the program took (node has no
//   lseek: by reading that much), so the next reader starts where the
//   native program would have left it.
// - A pipe, a FIFO or a terminal: no more than each read asks for (a byte
//   for a key), through a description of the worker's own that does not
//   block (opened again through /proc, so the description others share
//   keeps its flags); while there is nothing, the worker waits in
//   Atomics.wait, which a stop ends, and looks again, at first after a
//   millisecond, then at most every 16 ms (a frame).
// - A socket cannot be opened again: the runner makes the description it
//   shares not block, as node does for its own standard input (through a
//   handle of node's that never reads; node puts the flags back when the
//   process ends, a signal's end too), and the worker reads it so, as a
//   pipe. So is a pipe, a FIFO or a terminal that the process may not open
//   again (one another user made or owns, for a program run as another
//   user); a terminal's handle is node's terminal stream.
'use strict';
const fs = require('fs');
const net = require('net');
const tty = require('tty');

const AheadBytes = 1 << 16;
const FirstLookMs = 1, LastLookMs = 16;
// The slots of the shared count (a Float64Array, exact to 2^53): the file
// offset the program started reading at (-1: none yet), and the bytes it
// has taken since.
const Start = 0, Taken = 1;

// Whether standard input can be opened again through /proc: not where the
// process may not open what it was handed (a pipe another user made, read
// by a program run as another user) or there is no /proc.
function opensAgain() {
  try {
    fs.closeSync(fs.openSync('/proc/self/fd/0', fs.constants.O_RDONLY | fs.constants.O_NONBLOCK));
    return true;
  } catch (e) {
    return false;
  }
}

// How standard input is read: 'file', 'poll' or 'shared' ('file' too
// where there is none: a read then fails, which ends the input). A socket,
// and a pipe, a FIFO or a terminal that cannot be opened again, is read
// through the description it shares.
function way() {
  try {
    const stat = fs.fstatSync(0);
    if (stat.isFile() || stat.isBlockDevice()) return 'file';
    if (stat.isSocket() || !opensAgain()) return 'shared';
    return 'poll';
  } catch (e) {
    return 'file';
  }
}

// The main thread's side, before the worker starts: the shared
// description made not to block (the handle is kept, and never reads); the
// way to read, 'none' for one node has no handle for (a datagram socket,
// which a byte's read would cut short natively too): its reads would
// block, and no stop could end them, so its input ends at once.
let held = null;
function prepare(way) {
  if (way !== 'shared' || held) return way;
  try {
    held = tty.isatty(0) ? new tty.ReadStream(0)
                         : new net.Socket({ fd: 0, readable: true, writable: false, manualStart: true });
    return way;
  } catch (e) {
    return 'none';
  }
}

// The shared count of a file's reads, made by the runner and handed to the
// worker.
function createCount() {
  const count = new Float64Array(new SharedArrayBuffer(16));
  count[Start] = -1;
  return count.buffer;
}

// Where standard input's file offset stands now (Linux: /proc); -1 unknown.
function offsetNow() {
  try {
    const found = /^pos:\s*(\d+)/m.exec(fs.readFileSync('/proc/self/fdinfo/0', 'latin1'));
    return found ? Number(found[1]) : -1;
  } catch (e) {
    return -1;
  }
}

// One read of Fd into Into from Position (null: at the offset); a pipe's
// EAGAIN as null, any other failure as the input's end (0), as natively.
function readOnce(fd, into, position) {
  for (;;) {
    try {
      return fs.readSync(fd, into, 0, into.length, position);
    } catch (e) {
      if (e.code === 'EAGAIN') return null;
      if (e.code !== 'EINTR') return 0;
    }
  }
}

// A regular file, read ahead at positions of its own from where its offset
// stood at the first read; without /proc, a read as asked at the offset.
function fileReader(count) {
  const ahead = Buffer.alloc(AheadBytes);
  let have = 0, at = 0;
  return function (into) {
    if (count[Start] < 0) count[Start] = offsetNow();
    if (count[Start] < 0) return readOnce(0, into, null);
    if (at === have) {
      have = readOnce(0, ahead, count[Start] + count[Taken]), at = 0;
      if (have === 0) return 0;
    }
    const n = Math.min(into.length, have - at);
    into.set(ahead.subarray(at, at + n));
    at += n;
    count[Taken] += n;
    return n;
  };
}

// A pipe, a FIFO or a terminal (opened again), or the shared description
// of standard input itself, made not to block by the runner: as much as
// there is, up to what is asked.
function pollReader(reopen) {
  const pause = new Int32Array(new SharedArrayBuffer(4));
  let fd = reopen ? -1 : 0;
  return function (into, waiting) {
    if (fd < 0) {
      try {
        fd = fs.openSync('/proc/self/fd/0', fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
      } catch (e) {
        return 0;
      }
    }
    // The watch is told once for the whole wait, looks and all.
    let waited = false;
    for (let look = FirstLookMs;; look = Math.min(2 * look, LastLookMs)) {
      const n = readOnce(fd, into, null);
      if (n !== null) {
        if (waited) waiting(false);
        return n;
      }
      if (!waited) waiting(true), (waited = true);
      Atomics.wait(pause, 0, 0, look);
    }
  };
}

// The worker's reader of standard input for Way, with the shared count the
// runner made: read(into, waiting) puts bytes into Into (a Uint8Array), at
// most its length, waiting while there are none (Waiting(true) before such
// a wait, Waiting(false) after); 0 at the input's end.
function reader(way, count) {
  const read = way === 'file'   ? fileReader(new Float64Array(count))
               : way === 'none' ? () => 0
                                : pollReader(way === 'poll');
  return (into, waiting) => (into.length === 0 ? 0 : read(into, waiting));
}

// Once the program has stopped reading (its end closes standard input; a
// stop or a failure ends the worker): a file's offset moved on to where the
// program's reads left it. Nothing else moved it while the program ran (the
// worker read at positions of its own); from where it stands now, so that
// a settling cut short by a stop is only finished.
function settle(count) {
  const counts = new Float64Array(count), now = offsetNow();
  if (counts[Start] < 0 || now < 0) return;
  const scratch = Buffer.alloc(AheadBytes);
  for (let left = counts[Start] + counts[Taken] - now; left > 0;) {
    const n = readOnce(0, scratch.subarray(0, Math.min(left, scratch.length)), null);
    if (!n) break;
    left -= n;
  }
  counts[Start] = -1;
}

module.exports = { way, prepare, createCount, reader, settle };
