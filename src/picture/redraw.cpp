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

void Redraw(field::State& state, const field::Colours& colours, const field::Controls& controls,
            platform::Canvas& canvas) {
  // Must come first: the overlays read the potentials it leaves in state, and DrawNodeValues
  // relies on it having parsed the accuracy text.
  field::SolveField(state, controls);
  DrawBoard(state, colours, canvas);
  // Only a starting colour: DrawPointNumbers leaves black and DrawNodeValues the colour of its
  // last value, so the graph paper labels, which set none themselves, depend on those switches.
  canvas.SetFontColor(colours.GridTextColor);
  if (controls.point_numbers) DrawPointNumbers(canvas);
  if (controls.node_values) DrawNodeValues(state, controls, canvas);
  if (controls.guides) DrawFieldGuides(state, colours, canvas);
  if (controls.force_lines) DrawForceLines(state, colours, canvas);
  if (controls.graph_paper) DrawGraphPaperOffsets(state, colours, canvas);
  // Set whether or not the lines are drawn: the next redraw's board starts from this pen.
  canvas.SetPenColor(colours.EquipotentialColor);
  if (controls.equipotentials) DrawEquipotentialLines(state, colours, controls, canvas);
}

}  // namespace fieldlab::picture
