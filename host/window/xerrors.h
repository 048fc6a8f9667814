// xerrors.h - what the X connection under SDL's x11 driver reports:
// errors of requests and the loss of the connection itself.
//
// Xlib's own handlers end the process with exit code 1 on either, past the
// machine's stop path. SDL sends its wake-up message (a ClientMessage, by
// XSendEvent on a second connection) to the window whenever it queues an
// event during a wait; when the window is destroyed before the X server has
// handled that message, the server answers BadWindow. The answer is read
// when SDL closes that connection at its quit, after it has put back the
// error handler it found at its start: with Xlib's default there, that
// ended a run which had already written its trace. The answer is harmless
// and ignored here; every other error goes on to the handler before.
#pragma once

namespace dialogkit {

// Loads Xlib (the copy SDL's x11 driver will use) and installs the handlers,
// before SDL starts, so that SDL keeps them as the ones to put back.
// DisplayLost is called on whichever thread finds the connection broken,
// and must not return. False when Xlib cannot be loaded.
bool WatchX11Errors(void (*DisplayLost)());

// The rule for a request error, apart for the tests: true for the answer
// to a wake-up sent to a window that is gone.
bool IsHarmlessX11Error(int ErrorCode, int RequestCode);

} // namespace dialogkit
