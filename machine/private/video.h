// video.h - the video device's mode flag as the mode switch sets it. Private
// to machine/ (video.cpp).
#pragma once

namespace dialogkit {
void VideoNoteMode(bool Graphics);

} // namespace dialogkit
