// SPDX-License-Identifier: MIT
#include "lab/marks.h"

#include "field/geometry.h"

namespace fieldlab::lab {

namespace {

// Draws a coloured dot on the board for each graded row of the table, then a legend that explains
// the colours. Board dots and legend dots go through the same helper, so their size and colours
// agree. DrawMarks records the canvas state before its first change and puts it back at the end.
constexpr int kRadius = 4;
// The legend's first line; below the left arm, left of the vertical bar.
constexpr int kLegendX = 36;
constexpr int kLegendY = 292;
constexpr int kLegendStep = 16;

void Mark(platform::Canvas& canvas, int x, int y, Grade grade) {
  canvas.SetBrushColor(GradeColour(grade));
  canvas.Ellipse(x - kRadius, y - kRadius, x + kRadius + 1, y + kRadius + 1);
}

}  // namespace

platform::TColor GradeColour(Grade grade) {
  switch (grade) {
    case Grade::Close:
      return platform::Rgb(0, 170, 0);
    case Grade::Fair:
      return platform::Rgb(255, 150, 0);
    case Grade::Far:
      break;
  }
  // Outside the switch, so that the function returns a colour on every path; Far arrives here by
  // its break.
  return platform::Rgb(230, 0, 0);
}

const char* GradeLegend(Grade grade) {
  switch (grade) {
    case Grade::Close:
      return "до 2 % fa";
    case Grade::Fair:
      return "до 5 % fa";
    case Grade::Far:
      break;
  }
  return "больше 5 % fa";
}

void DrawMarks(platform::Canvas& canvas, const Table& table, const field::Colours& colours) {
  const platform::CanvasState before = canvas.State();
  canvas.SetPenColor(platform::clBlack);
  canvas.SetPenWidth(1);
  for (const Row& row : table.rows) {
    if (!row.grade) continue;
    const field::NodeAt node = field::MeasuringPoint(row.point);
    Mark(canvas, field::NodeX(node.col), field::NodeY(node.row), *row.grade);
  }

  canvas.SetFontName(platform::kWindowFontName);
  canvas.SetFontSize(8);
  canvas.SetFontColor(platform::clBlack);
  // The heading stands at y = 292 and the grades follow at 308, 324 and 340, since y grows before
  // each mark.
  int y = kLegendY;
  canvas.SetBrushColor(colours.BackgroundColor);
  canvas.TextOut(kLegendX - kRadius, y - 7, "измерения:");
  for (const Grade grade : kGrades) {
    y += kLegendStep;
    Mark(canvas, kLegendX, y, grade);
    // Mark leaves the grade's colour in the brush, so the background colour has to be set again
    // before each text.
    canvas.SetBrushColor(colours.BackgroundColor);
    canvas.TextOut(kLegendX + 2 * kRadius + 2, y - 7, GradeLegend(grade));
  }

  canvas.SetPenColor(before.pen.color);
  canvas.SetPenWidth(before.pen.width);
  canvas.SetBrushColor(before.brush);
  canvas.SetFontName(before.font.name);
  canvas.SetFontSize(before.font.size);
  canvas.SetFontColor(before.font.color);
  canvas.MoveTo(before.pen_pos.x, before.pen_pos.y);
}

}  // namespace fieldlab::lab
