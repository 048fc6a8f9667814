// xdesktop.h - what an X desktop offers a window beyond Xlib itself.
//
// SDL's x11 driver makes a window fullscreen by asking the window manager.
// With none running (a bare X server, a kiosk), nothing answers: the window
// keeps its size while SDL takes it for the desktop's, and draws and maps the
// pointer for a window it is not.
#pragma once

namespace dialogkit {

// True when a window manager on the X display SDL uses ($DISPLAY) says it
// makes windows fullscreen (_NET_WM_STATE_FULLSCREEN among the root window's
// _NET_SUPPORTED), asked on a short connection of its own; also true when
// that cannot be asked, so that only a known "no" holds fullscreen back.
bool X11HasFullscreen();

} // namespace dialogkit
