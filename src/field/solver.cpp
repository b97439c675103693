// SPDX-License-Identifier: MIT
#include "field/solver.h"

#include <array>

#include "field/domain.h"
#include "field/relaxation.h"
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
constexpr int kFirstDiagonal = 5 + 2;  // row + column of the lowest left interior node
constexpr int kLastDiagonal = 6 + 19;  // and of the highest right one
constexpr int kDiagonals = kLastDiagonal - kFirstDiagonal + 1;

struct Wavefront {
  std::array<Cell, kInteriorNodes> cells{};
  std::array<int, kDiagonals + 1> start{};  // diagonal i holds cells[start[i]] .. [start[i+1]-1]
};
constexpr Wavefront kWavefront = [] {
  Wavefront w;
  int n = 0;
  for (int i = 0; i < kDiagonals; ++i) {
    w.start[i] = n;
    for (int r = 2; r <= 9; ++r) {
      const int c = kFirstDiagonal + i - r;
      if (IsInterior(r, c)) w.cells[n++] = {r, c};
    }
  }
  w.start[kDiagonals] = n;
  if (n != kInteriorNodes) throw "the domain has 84 interior nodes";
  return w;
}();

// A free interior node, with a pointer to its row of Potential.
using Row = Grid::value_type;
struct Node {
  Row* row;
  int r;
  int c;
};

// One diagonal of one sweep, nodes[from] .. nodes[to - 1]: keeps each node's value before it in
// `before` and stores the mean of the four neighbours straight into the grid. The mean of four
// Singles cannot leave the Single range, so the store needs no check. Flattened: inside
// SolveField the compiler stops inlining the software type's conversions and additions.
[[gnu::flatten]] void RelaxInExtended(const Node* nodes, int from, int to, float* before) {
  for (int k = from; k < to; ++k) {
    const Row& below = nodes[k].row[-1];
    Row& at = nodes[k].row[0];
    const Row& above = nodes[k].row[1];
    const int c = nodes[k].c;
    before[k] = at[c];
    at[c] = ExtendedMean(below[c], above[c], at[c - 1], at[c + 1]);
  }
}
// The same in double, with the window taking each new mean. Flattened, so that a build for
// size does not call out for each mean.
[[gnu::flatten]] void RelaxInDouble(const Node* nodes, int from, int to, float* before,
                                    DoubleWindow& window) {
  DoubleWindow w = window;
  for (int k = from; k < to; ++k) {
    const Row& below = nodes[k].row[-1];
    Row& at = nodes[k].row[0];
    const Row& above = nodes[k].row[1];
    const int c = nodes[k].c;
    before[k] = at[c];
    const float mean = DoubleMean(below[c], above[c], at[c - 1], at[c + 1]);
    at[c] = mean;
    w.TakeMean(mean);
  }
  window = w;
}

// The first node k, from `hint` on and round, whose value changed by more than the accuracy
// from before[k] to after(k); -1 if none did. Flattened as the relaxations are.
template <bool kInDouble, typename After>
[[gnu::flatten]] int FindChange(int count, int hint, const float* before, const After& after,
                                float accuracy) {
  for (int i = 0; i < count; ++i) {
    const int k = hint + i < count ? hint + i : hint + i - count;
    double change;
    if constexpr (kInDouble) {
      change = DoubleChange(after(k), before[k]);
    } else {
      change = ExtendedChange(after(k), before[k]);
    }
    if (change > accuracy) return k;
  }
  return -1;
}

}  // namespace

int SolveField(State& s, const Controls& controls) {
  s.Fa = ToDouble(platform::StrToFloat(controls.bus_potential));
  const float accuracy = ToSingle(platform::StrToFloat(controls.accuracy));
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

  // The free interior nodes in wavefront order, and where each diagonal begins among them.
  Node free_nodes[kInteriorNodes];
  int diagonal_start[kDiagonals + 1];
  int count = 0;
  for (int i = 0; i < kDiagonals; ++i) {
    diagonal_start[i] = count;
    for (int k = kWavefront.start[i]; k < kWavefront.start[i + 1]; ++k) {
      const auto [r, c] = kWavefront.cells[k];
      free_nodes[count] = {&p[r], r, c};
      count += IsFree(s.FixedPotential[r][c]);
    }
  }
  diagonal_start[kDiagonals] = count;

  // With the software Extended type the relaxation computes in double for as long as every
  // value that has been in the grid lies in one DoubleWindow, which makes every mean and every
  // change exact in double (field/relaxation.h). The window only widens, with each new mean;
  // once it fails, the solve goes on in Extended. The hardware type stays in Extended
  // throughout: its x87 additions are no slower than double ones there.
  constexpr bool kDoubleWhereExact = !FIELDLAB_HARDWARE_EXTENDED;
  DoubleWindow window;
  if constexpr (kDoubleWhereExact) window = DoubleWindow::OfNodes(p);
  bool in_double = kDoubleWhereExact && window.Holds();

  const auto relax_in_double = [&](int diagonal, float* before) {
    RelaxInDouble(free_nodes, diagonal_start[diagonal], diagonal_start[diagonal + 1], before,
                  window);
  };
  const auto relax_in_extended = [&](int diagonal, float* before) {
    RelaxInExtended(free_nodes, diagonal_start[diagonal], diagonal_start[diagonal + 1], before);
  };
  // Whether some node changed by more than the accuracy from `before` to `after`. The answer
  // does not depend on the order of the scan, so it starts where the last scan found a change,
  // the likeliest place to find one again.
  int hint = 0;
  const auto changed = [&](const float* before, const auto& after) {
    const int k = in_double ? FindChange<true>(count, hint, before, after, accuracy)
                            : FindChange<false>(count, hint, before, after, accuracy);
    if (k < 0) return false;
    hint = k;
    return true;
  };
  // PrevPotential ends as the grid before the last sweep, also when the bound stops the solve;
  // `now`, if given, takes the free nodes of Potential back to an earlier sweep.
  const auto finish = [&](const float* before, const float* now) {
    s.PrevPotential = p;
    for (int k = 0; k < count; ++k) {
      const Node& node = free_nodes[k];
      s.PrevPotential[node.r][node.c] = before[k];
      if (now) p[node.r][node.c] = now[k];
    }
  };
  const auto stop_at_bound = [&] {
    throw platform::SolveError(
        "Поле не удалось рассчитать: после " + platform::IntToStr(kMaxSweeps) +
        " итераций потенциалы всё ещё меняются больше, чем на точность e = " +
        platform::FloatToStr(accuracy) + ". Задайте точность e больше нуля, например 0" +
        platform::DecimalSeparator() + "01");
  };

  // Two sweeps at a time, the second two diagonals behind the first. Its diagonal needs the
  // first sweep's diagonal after it, which is then done, and the first sweep no longer reads
  // the diagonal that the second overwrites; so the two chains of means run side by side. The
  // convergence tests follow both sweeps; when the first has settled, the second is taken back.
  // Copying Potential into PrevPotential and merging again before each further sweep leaves
  // Potential as it is (the sweep never changes a fixed node), so only the free nodes' values
  // before each sweep need keeping.
  constexpr int kLag = 2;
  float before_first[kInteriorNodes];
  float before_second[kInteriorNodes];  // also the first sweep's results
  const auto first_result = [&](int k) { return before_second[k]; };
  const auto second_result = [&](int k) { return free_nodes[k].row[0][free_nodes[k].c]; };
  static_assert(kMaxSweeps % 2 == 0, "the bound falls on the second sweep of a pair");
  for (int sweep = 1;; sweep += 2) {
    for (int i = 0; i < kDiagonals + kLag; ++i) {
      // The means of one step read only values from the steps before (the nodes of a diagonal
      // do not read each other), all of them in the window when it still holds after that step.
      if (in_double) {
        if (i < kDiagonals) relax_in_double(i, before_first);
        if (i >= kLag) relax_in_double(i - kLag, before_second);
        in_double = window.Holds();
      } else {
        if (i < kDiagonals) relax_in_extended(i, before_first);
        if (i >= kLag) relax_in_extended(i - kLag, before_second);
      }
    }
    if (!changed(before_first, first_result)) {
      finish(before_first, before_second);
      return sweep;
    }
    if (!changed(before_second, second_result)) {
      finish(before_second, nullptr);
      return sweep + 1;
    }
    if (sweep + 1 == kMaxSweeps) {
      finish(before_second, nullptr);
      stop_at_bound();
    }
  }
}

}  // namespace fieldlab::field
