#include "field/solver.h"

#include <array>
#include <cmath>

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

// The interior nodes in wavefront order: by anti-diagonal (row + column) ascending, within a
// diagonal by row. A node's mean needs its lower and left neighbours from this sweep, which lie
// on the diagonal before, and its upper and right ones from the sweep before, which lie on the
// diagonal after. So the nodes of one diagonal do not depend on each other, and taking the
// diagonals in turn gives the same values as the rows from the bottom up, while the processor
// can work on the means of a whole diagonal at once instead of one long chain.
struct Cell {
  int r;
  int c;
};
constexpr int kInteriorNodes = 84;
constexpr std::array<Cell, kInteriorNodes> kWavefront = [] {
  std::array<Cell, kInteriorNodes> cells{};
  int n = 0;
  for (int d = 2 + 2; d <= 9 + 19; ++d) {
    for (int r = 2; r <= 9; ++r) {
      if (IsInterior(r, d - r)) cells[n++] = {r, d - r};
    }
  }
  if (n != kInteriorNodes) throw "the domain has 84 interior nodes";
  return cells;
}();

}  // namespace

int SolveField(State& s, const Controls& controls) {
  s.Fa = ToDouble(platform::StrToFloat(controls.fa1));
  const float accuracy = ToSingle(platform::StrToFloat(controls.e1));
  const Extended third = Extended(s.Fa) / 3;
  s.FaThird = ToDouble(third);
  s.FaTwoThirds = ToDouble(third * 2);
  WriteStart(s);

  // Merge the fixed nodes over the boundary values and the guess, bit for bit.
  Grid& p = s.Potential;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const float fixed = s.FixedPotential[r][c];
      const float start = s.PrevPotential[r][c];  // read either way, so the merge vectorizes
      p[r][c] = IsFree(fixed) ? start : fixed;
    }
  }

  // The free interior nodes in wavefront order, each as its row of the grid and its column.
  using Row = Grid::value_type;
  struct Node {
    Row* row;
    int c;
  } free_nodes[kInteriorNodes];
  int count = 0;
  for (const auto [r, c] : kWavefront) {
    free_nodes[count] = {&p[r], c};
    count += IsFree(s.FixedPotential[r][c]);
  }

  // Copying Potential into PrevPotential and merging again before each further sweep leaves
  // Potential as it is (the sweep never changes a fixed node), so only the free nodes' values
  // before the sweep need keeping, for the convergence test and for PrevPotential at the end.
  float before[kInteriorNodes];
  // PrevPotential ends as the grid before the last sweep, also when the bound stops the solve.
  const auto keep_before = [&] {
    s.PrevPotential = p;
    for (int k = 0; k < count; ++k) {
      Row& prev_row = s.PrevPotential[free_nodes[k].row - p.data()];
      prev_row[free_nodes[k].c] = before[k];
    }
  };
  int sweep = 1;
  for (;; ++sweep) {
    for (int k = 0; k < count; ++k) {
      const Row& below = free_nodes[k].row[-1];
      Row& at = free_nodes[k].row[0];
      const Row& above = free_nodes[k].row[1];
      const int c = free_nodes[k].c;
      before[k] = at[c];
      // Below, above, left, right. The mean of four Singles cannot leave the Single range, so
      // the store needs no check.
      const Extended sum = Extended(below[c]) + above[c] + at[c - 1] + at[c + 1];
      at[c] = static_cast<float>(sum / 4);
    }
    // Only whether some change exceeds the accuracy matters, so the scan stops at the first.
    // Kept apart from the relaxation, which then stores each mean straight into the grid.
    bool converged = true;
    for (int k = 0; k < count && converged; ++k) {
      const float now = free_nodes[k].row[0][free_nodes[k].c];
      const double change = static_cast<double>(std::fabs(Extended(now) - before[k]));
      converged = !(change > accuracy);
    }
    if (converged) break;
    if (sweep == kMaxSweeps) {
      keep_before();
      throw platform::SolveError(
          "Поле не удалось рассчитать: после " + platform::IntToStr(kMaxSweeps) +
          " итераций потенциалы всё ещё меняются больше, чем на точность e = " +
          platform::FloatToStr(accuracy) + ". Задайте точность e больше нуля, например 0" +
          platform::DecimalSeparator() + "01");
    }
  }
  keep_before();
  return sweep;
}

}  // namespace fieldlab::field
