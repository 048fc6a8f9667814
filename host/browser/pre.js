// pre.js - runs inside the program's module before main: the settings go
// into the environment the C++ getenv reads (the runtime's own, not
// process.env or the URL), and the standard streams and the program's end go
// to the host object (worker.js or node-worker.js).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The runtime writes the environment one character a byte: hand it the
  // value's UTF-8 bytes, so getenv reads what the shell or the address held.
  var settings = dkHost.settings;
  for (var name in settings) ENV[name] = unescape(encodeURIComponent(settings[name]));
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
