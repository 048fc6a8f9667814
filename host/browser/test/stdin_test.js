// stdin_test.js - the node runner's standard input (stdin.js) from a pipe
// the reading process may not open again through /proc: a pipe made by
// root, read by a program run as another user. The line the program reads
// comes through, byte by byte, and the rest is left to the next reader, as
// natively. Run as root (it runs the reader as nobody); skipped otherwise.
//     node host/browser/test/stdin_test.js
'use strict';
const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const setpriv = ['/usr/bin/setpriv', '/bin/setpriv'].find((p) => fs.existsSync(p));
if (process.getuid() !== 0 || !setpriv) {
  console.log('stdin_test: skipped (needs root and setpriv)');
  process.exit(0);
}

// stdin.js and a reader beside it, where nobody may read them.
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'stdin-test-'));
fs.chmodSync(folder, 0o755);
fs.copyFileSync(path.join(__dirname, '..', 'stdin.js'), path.join(folder, 'stdin.js'));
fs.writeFileSync(path.join(folder, 'reader.js'), `
  const stdin = require('./stdin.js');
  const way = stdin.prepare(stdin.way());
  const read = stdin.reader(way, stdin.createCount());
  const byte = new Uint8Array(1);
  let line = '';
  while (read(byte, () => {}) === 1) {
    line += String.fromCharCode(byte[0]);
    if (byte[0] === 10) break;
  }
  process.stdout.write(JSON.stringify({ way, line }) + '\\n');
`);
for (const name of ['stdin.js', 'reader.js']) fs.chmodSync(path.join(folder, name), 0o644);

// The pipe is the shell's (root's); the reader runs as nobody, then cat
// reads what it left.
const reader = [setpriv, '--reuid=65534', '--regid=65534', '--clear-groups', process.execPath,
                path.join(folder, 'reader.js')].join(' ');
const out = childProcess.execFileSync('/bin/sh', ['-c', `printf 'B\\nrest\\n' | (${reader}; cat)`],
                                      { encoding: 'latin1', timeout: 20000 });
fs.rmSync(folder, { recursive: true, force: true });
const [told, ...rest] = out.split('\n');
const { way, line } = JSON.parse(told);
assert.strictEqual(line, 'B\n', `the line read as nobody (way ${way})`);
assert.strictEqual(rest.join('\n'), 'rest\n', 'what the next reader gets');
console.log(`stdin_test: 1 passed, 0 failed (way ${way})`);
