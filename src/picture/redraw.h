// SPDX-License-Identifier: MIT
#pragma once
// The one redraw: solve, board, and the overlays that are switched on, in their fixed order.
#include "field/controls.h"
#include "field/state.h"
#include "field/colours.h"
#include "platform/canvas.h"

namespace fieldlab::picture {

// Errors of the solve end it before anything is drawn; an error of an overlay ends it after the
// board and the earlier overlays were drawn.
void Redraw(field::State& state, const field::Colours& colours, const field::Controls& controls,
            platform::Canvas& canvas);

}  // namespace fieldlab::picture
