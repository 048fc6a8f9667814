// pre.js - runs inside the program's module before main: the settings go
// into the environment the C++ getenv reads (the runtime's own, not
// process.env or the URL), and the standard streams and the program's end go
// to the host object (worker.js or node-worker.js).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The runtime writes the environment one character a byte: hand it the
  // value's UTF-8 bytes, so getenv reads what the shell or the address held.
  // A C string ends at a NUL, so a value with one (a page's
  // ?DIALOGKIT_HEAP=524288%00junk) would be read cut short and accepted: the
  // NUL goes in as U+2400 (the symbol for it), and the program refuses the
  // value as any other it does not accept.
  var settings = dkHost.settings;
  for (var name in settings)
    ENV[name] = unescape(encodeURIComponent(String(settings[name]).replace(/\0/g, '\u2400')));
  if (dkHost.wrapFs) dkHost.wrapFs(FS);
});
if (dkHost.stdin) Module['stdin'] = dkHost.stdin;
if (dkHost.stdout) Module['stdout'] = dkHost.stdout;
if (dkHost.stderr) Module['stderr'] = dkHost.stderr;
Module['print'] = function (text) { dkHost.message(text + '\n'); };
Module['printErr'] = function (text) { dkHost.message(text + '\n'); };
// Under ASYNCIFY the first wait unwinds main, and the runtime then "exits"
// implicitly while it is kept alive for the wait's end: that is no end of
// the program. The program's own end (_exit) comes with nothing keeping it.
Module['quit'] = function (status, toThrow) {
  if (keepRuntimeAlive()) throw toThrow;
  dkHost.quit(status, toThrow);
};
