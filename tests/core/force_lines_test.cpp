// SPDX-License-Identifier: MIT
#include "picture/force_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "field/domain.h"
#include "field_fixtures.h"
#include "platform/errors.h"
#include "recording_canvas.h"

namespace {

using namespace fieldlab;
using fieldlab::testing::BarField;
using fieldlab::testing::Op;
using fieldlab::testing::RecordingCanvas;
using fieldlab::testing::SolvedField;

constexpr platform::TColor kGuide = 0x00FFFF00;
constexpr field::Colours kColours{.GuideColor = kGuide};

struct Line {
  platform::Point seed;
  std::vector<Op> segments;
};

std::vector<Line> Lines(const RecordingCanvas& canvas) {
  std::vector<Line> lines;
  for (const Op& op : canvas.ops) {
    if (op.kind == Op::Kind::MoveTo) {
      lines.push_back({{op.x1, op.y1}, {}});
    } else {
      EXPECT_EQ(op.kind, Op::Kind::LineTo);
      EXPECT_FALSE(lines.empty());
      if (!lines.empty()) lines.back().segments.push_back(op);
    }
  }
  return lines;
}

// The force lines of `state`, drawn on a canvas of their own.
std::vector<Line> DrawnLines(const field::State& state) {
  RecordingCanvas canvas;
  picture::DrawForceLines(state, kColours, canvas);
  return Lines(canvas);
}

// Seeds in drawing order: column by column, each from the bottom up.
std::vector<platform::Point> Seeds() {
  std::vector<platform::Point> seeds;
  for (int c = 7; c <= 14; ++c) {
    for (int r = 1; r <= 9; ++r) seeds.push_back({field::NodeX(c), field::NodeY(r)});
  }
  return seeds;
}

// Every segment starts at a position that passed the loop test: X in [6, 15), Y in [1, 10).
void ExpectStartsInsideTheBar(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    for (const Op& s : line.segments) {
      EXPECT_GE(s.x1, 200);
      EXPECT_LT(s.x1, 470);
      EXPECT_GT(s.y1, 100);
      EXPECT_LE(s.y1, 370);
    }
  }
}

field::State Solved(const char* fa1) {
  field::State state = SolvedField(fa1);
  return state;
}

// Everything the tracer must not read is poisoned, so a read outside the bar shows as a huge
// step or a FloatError.
field::State Uniform(float per_row, float per_col) {
  field::State state = BarField(per_row, per_col);
  return state;
}

TEST(ForceLines, InterpolateRoundsOnceToSingle) {
  EXPECT_EQ(picture::Interpolate(0, 18, 0.5f), 9.0f);
  EXPECT_EQ(picture::Interpolate(2, 2, 0.3f), 2.0f);
  // 1 + 2 * 0.1f is 1.2000000298... in Extended, one rounding to the nearest Single.
  EXPECT_EQ(picture::Interpolate(1, 3, 0.1f), 1.20000005f);
}

TEST(ForceLines, FirstStepFromTheLowerBusIsStraightUp) {
  const field::State state = Solved("18");
  const std::vector<Line> lines = DrawnLines(state);
  ASSERT_EQ(lines.size(), 72u);
  // Seed (1, 7): dY = 0.74428439 / 30, so Y = 1.0248 and the pixel stays on row 1.
  const Op& first = lines[0].segments.at(0);
  EXPECT_EQ(lines[0].seed, (platform::Point{230, 370}));
  EXPECT_EQ(first.x2, 230);
  EXPECT_EQ(first.y2, 370);
  // The bottom seed of each column: the first step keeps x; the node above holds less than 1
  // next to the arm walls, so the pixel stays there. Each of these lines reaches the upper bus.
  const int first_y[8] = {370, 369, 369, 369, 369, 369, 369, 370};
  for (int c = 0; c < 8; ++c) {
    const Line& line = lines[9 * c];
    const Op& step = line.segments.at(0);
    EXPECT_EQ(step.x2, line.seed.x) << c;
    EXPECT_EQ(step.y2, first_y[c]) << c;
    EXPECT_LE(line.segments.back().y2, 100) << c;
  }
  ExpectStartsInsideTheBar(lines);
  for (const Line& line : lines) {
    EXPECT_EQ(line.segments.front().state.pen.color, kGuide);
  }
}

TEST(ForceLines, UniformFieldGivesStraightLinesUpToTheUpperBus) {
  // 0.1f grid steps per step up: 3 px each, ending on row 10 after (10 - row) * 10 steps.
  const field::State state = Uniform(3, 0);
  const std::vector<Line> lines = DrawnLines(state);
  ASSERT_EQ(lines.size(), 72u);
  const std::vector<platform::Point> seeds = Seeds();
  for (size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    EXPECT_EQ(line.seed, seeds[n]);
    const int row = field::PixelToRow(seeds[n].y);
    ASSERT_EQ(line.segments.size(), size_t(10 * (10 - row))) << n;
    for (size_t k = 0; k < line.segments.size(); ++k) {
      EXPECT_EQ(line.segments[k].x2, seeds[n].x);
      EXPECT_EQ(line.segments[k].y2, seeds[n].y - 3 * int(k + 1));
    }
    EXPECT_EQ(line.segments.back().y2, 100);
  }
}

TEST(ForceLines, SidewaysFieldEndsLinesAtTheArms) {
  const field::State state = Uniform(0, 3);
  const std::vector<Line> lines = DrawnLines(state);
  ASSERT_EQ(lines.size(), 72u);
  ExpectStartsInsideTheBar(lines);
  for (const Line& line : lines) {
    const Op& last = line.segments.back();
    EXPECT_GE(last.x2, 470);
    EXPECT_LE(last.x2, 473);
    EXPECT_EQ(last.y2, line.seed.y);
  }
}

TEST(ForceLines, ZeroFieldMakes501StillSteps) {
  const field::State state = Solved("0");
  RecordingCanvas canvas;
  picture::DrawForceLines(state, kColours, canvas);
  const std::vector<Line> lines = Lines(canvas);
  ASSERT_EQ(lines.size(), 72u);
  const std::vector<platform::Point> seeds = Seeds();
  for (size_t n = 0; n < lines.size(); ++n) {
    EXPECT_EQ(lines[n].seed, seeds[n]);
    ASSERT_EQ(lines[n].segments.size(), 501u);
    for (const Op& s : lines[n].segments) {
      ASSERT_EQ((platform::Point{s.x1, s.y1}), seeds[n]);
      ASSERT_EQ((platform::Point{s.x2, s.y2}), seeds[n]);
    }
  }
  EXPECT_EQ(canvas.PenPos(), seeds.back());
  EXPECT_EQ(canvas.State().pen.color, kGuide);
}

TEST(ForceLines, NegativeBusRunsLinesDown) {
  const field::State state = Solved("-18");
  const std::vector<Line> lines = DrawnLines(state);
  ASSERT_EQ(lines.size(), 72u);
  for (size_t n = 0; n < lines.size(); ++n) {
    if (n % 9 == 0) {
      EXPECT_EQ(lines[n].segments.size(), 1u) << n;  // bottom-row seed
    }
    for (const Op& s : lines[n].segments) EXPECT_GE(s.y2, s.y1) << n;
    // Lines that stay in the bar end below row 1.
    if (lines[n].segments.size() <= 500) {
      const Op& last = lines[n].segments.back();
      EXPECT_TRUE(last.y2 > 370 || last.x2 < 200 || last.x2 >= 470) << n;
    }
  }
  ExpectStartsInsideTheBar(lines);
}

TEST(ForceLines, AbsurdPotentialsRaiseBeforeTheUndrawableSegment) {
  const float kInf = std::numeric_limits<float>::infinity();
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  for (float above : {3e38f, kInf, kNaN}) {
    field::State state = Uniform(0, 0);
    state.Potential[2][7] = above;  // the node above the first seed
    RecordingCanvas canvas;
    try {
      picture::DrawForceLines(state, kColours, canvas);
      ADD_FAILURE() << above << ": no error";
    } catch (const platform::FloatError& e) {
      EXPECT_EQ(e.kind(), platform::FloatError::Kind::Invalid) << above;
      EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
    // Only the first seed was reached, and nothing was drawn from it.
    ASSERT_EQ(canvas.ops.size(), 1u) << above;
    EXPECT_EQ(canvas.ops[0].kind, Op::Kind::MoveTo);
  }
}

TEST(ForceLines, PositionBeyondTheCanvasIsCutOffAtItsEdge) {
  // dY = 1e12 / 30: far beyond int pixels but within the 64-bit range.
  field::State state = Uniform(0, 0);
  state.Potential[2][7] = 1e12f;
  const std::vector<Line> lines = DrawnLines(state);
  ASSERT_EQ(lines.size(), 72u);
  ASSERT_EQ(lines[0].segments.size(), 1u);
  EXPECT_EQ(lines[0].segments[0].x2, 230);
  EXPECT_EQ(lines[0].segments[0].y2, 400 - (1 << 30));
}

TEST(ForceLines, ASegmentCutAtTheEdgeKeepsItsDirection) {
  // Every step runs twice as far up as to the right, far beyond int pixels.
  const std::vector<Line> lines = DrawnLines(Uniform(2e10f, 1e10f));
  ASSERT_EQ(lines.size(), 72u);
  for (const Line& line : lines) {
    ASSERT_EQ(line.segments.size(), 1u);
    const Op& s = line.segments[0];
    const std::int64_t right = std::int64_t{s.x2} - s.x1;
    const std::int64_t up = std::int64_t{s.y1} - s.y2;
    EXPECT_EQ(field::kOriginY - s.y2, 1 << 30);  // up to the edge, not beyond
    EXPECT_GT(right, 500'000'000);
    // Twice as far up as to the right, to the Singles' rounding of the step (a cut by
    // coordinates would end at the square's corner: as far one way as the other).
    EXPECT_NEAR(static_cast<double>(up) / static_cast<double>(right), 2.0, 1e-5);
  }
}

}  // namespace
