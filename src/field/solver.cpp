#include "field/solver.h"

#include "field/domain.h"
#include "platform/numbers.h"

namespace fieldlab::field {

using platform::Extended;
using platform::ToDouble;
using platform::ToSingle;

namespace {

// Boundary values and the initial guess, into PrevPotential. Each value is rounded to Single
// once; an overflow raises before anything is written.
void WriteStart(State& s) {
  const Extended fa_extended = s.Fa;
  const float fa = ToSingle(fa_extended);
  const float third = ToSingle(s.FaThird);
  const float two_thirds = ToSingle(s.FaTwoThirds);
  const float step = ToSingle(fa_extended / 9);
  float guess[10];
  for (int r = 2; r <= 9; ++r) guess[r] = ToSingle(Extended(r - 1) * step);

  Grid& prev = s.PrevPotential;
  for (int i = 1; i <= 6; ++i) {
    for (int c : {i, 14 + i}) {
      prev[6][c] = two_thirds;
      prev[5][c] = third;
      prev[7][c] = fa;
      prev[4][c] = 0;
    }
  }
  for (int c = 6; c <= 15; ++c) {
    prev[10][c] = fa;
    prev[1][c] = 0;
  }
  for (int r = 1; r <= 3; ++r) {
    prev[r][6] = 0;
    prev[r][15] = 0;
  }
  for (int r = 8; r <= 10; ++r) {
    prev[r][6] = fa;
    prev[r][15] = fa;
  }
  for (int c = 7; c <= 14; ++c) {
    for (int r = 2; r <= 9; ++r) prev[r][c] = guess[r];
  }
}

}  // namespace

int SolveField(State& s, const Controls& controls) {
  s.Fa = ToDouble(platform::StrToFloat(controls.fa1));
  const float accuracy = ToSingle(platform::StrToFloat(controls.e1));
  const Extended third = Extended(s.Fa) / 3;
  s.FaThird = ToDouble(third);
  s.FaTwoThirds = ToDouble(third * 2);
  WriteStart(s);

  // The free interior nodes in sweep order: rows 2..9 ascending, within a row columns 2..19.
  struct Node {
    int r;
    int c;
  } free_nodes[84];
  int count = 0;
  for (int r = 2; r <= 9; ++r) {
    for (int c = 2; c <= 19; ++c) {
      if (IsInterior(r, c) && IsFree(s.FixedPotential[r][c])) free_nodes[count++] = {r, c};
    }
  }

  // Merge the fixed nodes over the boundary values and the guess, bit for bit.
  Grid& p = s.Potential;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const float fixed = s.FixedPotential[r][c];
      p[r][c] = IsFree(fixed) ? s.PrevPotential[r][c] : fixed;
    }
  }
  // Copying Potential into PrevPotential and merging again before each further sweep leaves
  // Potential as it is (the sweep never changes a fixed node), so only the free nodes' values
  // before the sweep need keeping, for the convergence test.
  float before[84];
  int sweep = 1;
  for (;; ++sweep) {
    for (int k = 0; k < count; ++k) {
      const auto [r, c] = free_nodes[k];
      before[k] = p[r][c];
      // Below, above, left, right. The mean of four Singles cannot leave the Single range, so
      // the store needs no check.
      const Extended sum = Extended(p[r - 1][c]) + p[r + 1][c] + p[r][c - 1] + p[r][c + 1];
      p[r][c] = static_cast<float>(sum / 4);
    }
    bool converged = true;
    for (int k = 0; k < count && converged; ++k) {
      const auto [r, c] = free_nodes[k];
      const double change = static_cast<double>(platform::Abs(Extended(p[r][c]) - before[k]));
      converged = !(change > accuracy);
    }
    if (converged) break;
    if (sweep == kMaxSweeps) {
      throw platform::SolveError(
          "Поле не удалось рассчитать: после " + platform::IntToStr(kMaxSweeps) +
          " итераций потенциалы всё ещё меняются больше, чем на точность e = " +
          platform::FloatToStr(accuracy) + ". Задайте точность e больше нуля, например 0" +
          platform::DecimalSeparator() + "01");
    }
  }
  // PrevPotential ends as the grid before the last sweep.
  s.PrevPotential = p;
  for (int k = 0; k < count; ++k) s.PrevPotential[free_nodes[k].r][free_nodes[k].c] = before[k];
  return sweep;
}

}  // namespace fieldlab::field
