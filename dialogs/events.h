// events.h - what a pass lets go of when a modal run begins (events.cpp).
#pragma once

namespace dialogkit {
// Lets go of a press held on any dialog but Dialog (0: on any), drawing
// what it held risen and telling the machine where a dragged dialog's
// buttons now are: a modal run begins.
void LetGoOutside(int Dialog);
} // namespace dialogkit
