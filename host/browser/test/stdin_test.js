// stdin_test.js - the node runner's standard input (stdin.js) from a pipe
// or a terminal the reading process may not open again through /proc: a
// pipe made by root, and a terminal root owns (script's), read by a
// program run as another user. The line the program reads comes through,
// byte by byte, and the rest is left to the next reader, as natively. Run
// as root (it runs the reader as nobody); skipped otherwise.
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

// The pipe is the shell's (root's), and the terminal script's; the reader
// runs as nobody, then the next reader reads what it left (the terminal's
// echo is off, its lines end in CR LF).
const reader = [setpriv, '--reuid=65534', '--regid=65534', '--clear-groups', process.execPath,
                path.join(folder, 'reader.js')].join(' ');
const runs = [['a pipe', `printf 'B\\nrest\\n' | (${reader}; cat)`]];
const script = ['/usr/bin/script', '/bin/script'].find((p) => fs.existsSync(p));
if (script)
  runs.push(['a terminal', `printf 'B\\nrest\\n' | ${script} -qec "stty -echo; ${reader}; head -c 5" /dev/null`]);
let passed = 0;
for (const [what, command] of runs) {
  const out = childProcess.execFileSync('/bin/sh', ['-c', command],
                                        { encoding: 'latin1', timeout: 20000 }).replace(/\r\n/g, '\n');
  const told = /^\{.*\}$/m.exec(out);
  assert.ok(told, `${what}: the reader's line in ${JSON.stringify(out)}`);
  const { way, line } = JSON.parse(told[0]);
  assert.strictEqual(line, 'B\n', `${what}: the line read as nobody (way ${way})`);
  assert.strictEqual(out.slice(told.index + told[0].length + 1), 'rest\n',
                     `${what}: what the next reader gets`);
  passed += 1;
}
fs.rmSync(folder, { recursive: true, force: true });
console.log(`stdin_test: ${passed} passed, 0 failed`);
