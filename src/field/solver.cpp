#include "field/solver.h"

#include "field/domain.h"
#include "platform/numbers.h"

namespace fieldlab::field {

using platform::Extended;
using platform::ToDouble;
using platform::ToSingle;

namespace {

// Boundary values and the initial guess, into PrevPotential.
void WriteStart(State& s) {
  const Extended fa = s.Fa;
  Grid& prev = s.PrevPotential;
  for (int i = 1; i <= 6; ++i) {
    for (int c : {i, 14 + i}) {
      prev[6][c] = ToSingle(s.FaTwoThirds);
      prev[5][c] = ToSingle(s.FaThird);
      prev[7][c] = ToSingle(fa);
      prev[4][c] = 0;
    }
  }
  for (int c = 6; c <= 15; ++c) {
    prev[10][c] = ToSingle(fa);
    prev[1][c] = 0;
  }
  for (int r = 1; r <= 3; ++r) {
    prev[r][6] = 0;
    prev[r][15] = 0;
  }
  for (int r = 8; r <= 10; ++r) {
    prev[r][6] = ToSingle(fa);
    prev[r][15] = ToSingle(fa);
  }
  const float step = ToSingle(fa / 9);
  for (int c = 7; c <= 14; ++c) {
    for (int r = 2; r <= 9; ++r) prev[r][c] = ToSingle(Extended(r - 1) * step);
  }
}

// The nodes the sweep relaxes, in sweep order: free interior nodes, rows 2..9 ascending and
// within a row columns 2..19 ascending. The order is that of the plain double loop.
struct Node {
  int r;
  int c;
};

}  // namespace

int SolveField(State& s, const Controls& controls) {
  s.Fa = ToDouble(platform::StrToFloat(controls.fa1));
  const float accuracy = ToSingle(platform::StrToFloat(controls.e1));
  const Extended third = Extended(s.Fa) / 3;
  s.FaThird = ToDouble(third);
  s.FaTwoThirds = ToDouble(third * 2);
  WriteStart(s);

  Node free_nodes[84];
  int count = 0;
  for (int r = 2; r <= 9; ++r) {
    for (int c = 2; c <= 19; ++c) {
      if (IsInterior(r, c) && IsFree(s.FixedPotential[r][c])) free_nodes[count++] = {r, c};
    }
  }

  Grid& p = s.Potential;
  const Grid& prev = s.PrevPotential;
  for (int sweep = 1;; ++sweep) {
    // Merge the fixed nodes over the boundary values and the guess, bit for bit.
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        const float fixed = s.FixedPotential[r][c];
        p[r][c] = IsFree(fixed) ? prev[r][c] : fixed;
      }
    }
    for (int k = 0; k < count; ++k) {
      const auto [r, c] = free_nodes[k];
      // The mean of four Singles cannot leave the Single range, so the store needs no check.
      const Extended sum = Extended(p[r - 1][c]) + p[r + 1][c] + p[r][c - 1] + p[r][c + 1];
      p[r][c] = static_cast<float>(sum / 4);
    }
    bool converged = true;
    for (int k = 0; k < count; ++k) {
      const auto [r, c] = free_nodes[k];
      const double change = static_cast<double>(std::fabs(Extended(p[r][c]) - prev[r][c]));
      if (change > accuracy) {
        converged = false;
        break;
      }
    }
    if (converged) return sweep;
    if (sweep == kMaxSweeps) {
      throw platform::SolveError(
          "Поле не удалось рассчитать: после " + platform::IntToStr(kMaxSweeps) +
          " итераций потенциалы всё ещё меняются больше, чем на точность e = " +
          platform::FloatToStr(accuracy) + ". Задайте точность e больше нуля, например 0" +
          platform::DecimalSeparator() + "01");
    }
    s.PrevPotential = p;
  }
}

}  // namespace fieldlab::field
