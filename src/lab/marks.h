// SPDX-License-Identifier: MIT
#pragma once
// The measured points on the board: a small mark at each, coloured by how close it comes to the
// model, and a legend in the free corner left of the lower bus.
#include "field/colours.h"
#include "lab/table.h"
#include "platform/canvas.h"

namespace fieldlab::lab {

// Within 2 % of fa, within 5 %, beyond: green, orange, red.
platform::TColor GradeColour(Grade grade);
// What a grade's colour means, as the legends say it: "до 2 % fa", "до 5 % fa", "больше 5 % fa".
const char* GradeLegend(Grade grade);
inline constexpr Grade kGrades[] = {Grade::Close, Grade::Fair, Grade::Far};

// Draws over what the redraw left and gives the canvas its pen, brush, font and pen position
// back, so that the next redraw starts as it would have without the marks.
void DrawMarks(platform::Canvas& canvas, const Table& table, const field::Colours& colours);

}  // namespace fieldlab::lab
