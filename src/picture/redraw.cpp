#include "picture/redraw.h"

#include "field/solver.h"
#include "picture/board.h"
#include "picture/equipotentials.h"
#include "picture/force_lines.h"
#include "picture/graph_paper.h"
#include "picture/guides.h"
#include "picture/point_values.h"

namespace fieldlab::picture {

void q1Click(field::State& state, const field::Controls& controls, platform::Canvas& canvas) {
  field::SolveField(state, controls);
  DrawBoard(state, canvas);
  canvas.SetFontColor(state.GridTextColor);
  if (controls.cct) DrawPointNumbers(state, canvas);
  if (controls.cc1) DrawNodeValues(state, controls, canvas);
  if (controls.ccn) DrawFieldGuides(state, canvas);
  if (controls.ccs) DrawForceLines(state, canvas);
  if (controls.ccm) DrawGraphPaperOffsets(state, canvas);
  // Set whether or not the lines are drawn: the next redraw's board starts from this pen.
  canvas.SetPenColor(state.EquipotentialColor);
  if (controls.cc) DrawEquipotentialLines(state, controls, canvas);
}

}  // namespace fieldlab::picture
