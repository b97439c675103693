// SPDX-License-Identifier: MIT
#include "picture/redraw.h"

#include "field/solver.h"
#include "picture/board.h"
#include "picture/equipotentials.h"
#include "picture/force_lines.h"
#include "picture/graph_paper.h"
#include "picture/guides.h"
#include "picture/point_values.h"

namespace fieldlab::picture {

void Redraw(field::State& state, const Colours& colours, const field::Controls& controls,
            platform::Canvas& canvas) {
  field::SolveField(state, controls);
  DrawBoard(state, colours, canvas);
  canvas.SetFontColor(colours.GridTextColor);
  if (controls.cct) DrawPointNumbers(canvas);
  if (controls.cc1) DrawNodeValues(state, controls, canvas);
  if (controls.ccn) DrawFieldGuides(state, colours, canvas);
  if (controls.ccs) DrawForceLines(state, colours, canvas);
  if (controls.ccm) DrawGraphPaperOffsets(state, colours, canvas);
  // Set whether or not the lines are drawn: the next redraw's board starts from this pen.
  canvas.SetPenColor(colours.EquipotentialColor);
  if (controls.cc) DrawEquipotentialLines(state, colours, controls, canvas);
}

}  // namespace fieldlab::picture
