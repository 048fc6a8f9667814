// look.h - the dialog's frame, the one recipe of look.cpp that only the
// core draws; the recipes a control kind draws with are in layer.h.
#pragma once
#include <string_view>

namespace dialogkit {
// The frame, title and close box of a dialog at its place.
void DrawDialogFrame(int X1, int Y1, int X2, int Y2, std::string_view Title, bool ClosePressed);
} // namespace dialogkit
