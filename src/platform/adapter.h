// A video board in software. It answers as a Tseng ET4000, as far as the preview asks.
#pragma once

#include "platform/video.h"
#include "platform/window.h"

namespace vistrel {

extern const VideoBoard SOFTWARE_ADAPTER;

// What its registers, memory and palette now put on the screen.
ScreenImage scan_out_adapter();

}  // namespace vistrel
