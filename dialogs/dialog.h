// dialog.h - the layer started, and a dialog closed by its user (dialog.cpp).
#pragma once

namespace dialogkit {
// Starts the toolkit (graphics mode, its desktop) unless the program has
// started it itself.
void StartLayer();
// Closes the dialog as its close box does; its handle.
int CloseByUser(int Dialog);
} // namespace dialogkit
