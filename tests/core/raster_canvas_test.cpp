// SPDX-License-Identifier: MIT
#include "platform/raster_canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace fieldlab::platform {
namespace {

constexpr TColor kPen = clRed;
constexpr TColor kBrush = clBlue;
constexpr TColor kInk = clGreen;
constexpr TColor kBack = clWhite;

// Plain colours as their own number with the top byte set; system colours from a palette of
// their own, each lookup counted.
class FakeColours : public PixelColours {
 public:
  explicit FakeColours(int& lookups) : lookups_(lookups) {}
  std::uint32_t PixelOf(TColor color) override {
    if (!IsSystemColor(color)) return 0xff000000u | color;
    ++lookups_;
    return 0xfe000000u | SystemColorIndex(color);
  }

 private:
  int& lookups_;
};

// A font whose every character is two pixels wide and whose cell is half the size in points
// high; each character has one glyph pixel, a pixel down from its top-left corner, and the first
// text laid out one more that reaches above and left of the cell.
class FakeText : public TextFace {
 public:
  LaidOutText LayOut(const std::string& font_name, int points, const std::string& text,
                     int ratio) override {
    calls.emplace_back(font_name, points, text, ratio);
    LaidOutText laid_out;
    laid_out.advance = 2 * static_cast<int>(text.size());
    laid_out.height = points / 2;
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
      laid_out.pixels.push_back({2 * i * ratio, ratio});
    }
    if (calls.size() == 1) laid_out.pixels.push_back({-1, -1});
    return laid_out;
  }
  std::vector<std::tuple<std::string, int, std::string, int>> calls;
};

// A canvas painted white, and its pixels as characters: '.' white, 'P' pen, 'B' brush, 'G' ink,
// 'F' button face.
struct Canvas {
  int lookups = 0;
  FakeText* text = nullptr;
  std::unique_ptr<RasterCanvas> canvas;

  Canvas(int width, int height, int ratio = 1) {
    auto face = std::make_unique<FakeText>();
    text = face.get();
    canvas = std::make_unique<RasterCanvas>(
        width, height, ratio, std::make_unique<FakeColours>(lookups), std::move(face));
    canvas->Fill({{0, 0, width, height}}, kBack);
    canvas->SetPenColor(kPen);
    canvas->SetBrushColor(kBrush);
    canvas->SetFontColor(kInk);
  }
  RasterCanvas* operator->() { return canvas.get(); }

  std::vector<std::string> Map() const {
    const std::map<std::uint32_t, char> legend = {{0xff000000u | kBack, '.'},
                                                  {0xff000000u | kPen, 'P'},
                                                  {0xff000000u | kBrush, 'B'},
                                                  {0xff000000u | kInk, 'G'},
                                                  {0xfe000000u | 15, 'F'}};
    std::vector<std::string> rows;
    for (int y = 0; y < canvas->DeviceHeight(); ++y) {
      std::string row;
      for (int x = 0; x < canvas->DeviceWidth(); ++x) {
        const auto found = legend.find(canvas->PixelAt(x, y));
        row += found == legend.end() ? '?' : found->second;
      }
      rows.push_back(row);
    }
    return rows;
  }
};

// Each character of a map as a block of ratio x ratio.
std::vector<std::string> Blocks(const std::vector<std::string>& map, int ratio) {
  std::vector<std::string> blocks;
  for (const std::string& row : map) {
    std::string wide;
    for (char c : row) wide += std::string(static_cast<std::size_t>(ratio), c);
    for (int i = 0; i < ratio; ++i) blocks.push_back(wide);
  }
  return blocks;
}

using Map = std::vector<std::string>;

TEST(RasterCanvas, ThinLinesLeaveOutTheirEndPixelAndMoveThePen) {
  struct Case {
    Point from;
    Point to;
    Map expected;
  };
  const Case cases[] = {
      {{1, 1}, {5, 1}, {"......", ".PPPP.", "......", "......"}},
      {{4, 2}, {0, 2}, {"......", "......", ".PPPP.", "......"}},
      {{0, 0}, {3, 3}, {"P.....", ".P....", "..P...", "......"}},
      {{5, 0}, {4, 3}, {".....P", ".....P", "....P.", "......"}},
      {{2, 2}, {2, 2}, {"......", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    Canvas canvas(6, 4);
    canvas->MoveTo(c.from.x, c.from.y);
    canvas->LineTo(c.to.x, c.to.y);
    EXPECT_EQ(canvas.Map(), c.expected) << c.from.x << "," << c.from.y;
    EXPECT_EQ(canvas->PenPos(), c.to);
  }
}

TEST(RasterCanvas, ThinLinesAtAHigherDensityCoverTheBlocksOrWalkInDevicePixels) {
  Canvas one(6, 4), two(6, 4, 2);
  for (Canvas* c : {&one, &two}) {
    (*c)->MoveTo(1, 1);
    (*c)->LineTo(5, 1);
    (*c)->MoveTo(5, 3);
    (*c)->LineTo(0, 3);
  }
  EXPECT_EQ(two.Map(), Blocks(one.Map(), 2));

  // A diagonal: two device pixels thick across, right of the walked one.
  Canvas diagonal(3, 3, 2);
  diagonal->MoveTo(0, 0);
  diagonal->LineTo(3, 3);
  EXPECT_EQ(diagonal.Map(), (Map{"P.....", "PP....", ".PP...", "..PP..", "...PP.", "....PP"}));
}

// A line across the whole range of coordinates shows exactly its pixels on the image; walking it
// pixel by pixel would take minutes.
TEST(RasterCanvas, LinesFarOffTheImageCostOnlyWhatTheyShow) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  Canvas canvas(5, 3, 4);
  canvas->MoveTo(kMin, 1);
  canvas->LineTo(kMax, 1);
  Canvas blocks(5, 3);
  blocks->MoveTo(0, 1);
  blocks->LineTo(5, 1);
  EXPECT_EQ(canvas.Map(), Blocks(blocks.Map(), 4));

  // Steep and far: the walk enters the image at the rows it crosses.
  Canvas steep(4, 4);
  steep->MoveTo(0, kMin);
  steep->LineTo(4, kMax);
  EXPECT_EQ(steep.Map(), (Map{"..P.", "..P.", "..P.", "..P."}));

  // Far beyond every side, nothing; the shapes too.
  Canvas none(4, 4, 3);
  none->MoveTo(kMin, kMin);
  none->LineTo(kMin + 10, kMax);
  none->SetPenWidth(3);
  none->MoveTo(kMax - 100, 2);
  none->LineTo(kMax, 3);
  none->Rectangle(kMin, 10, kMin + 50, 20);
  none->Ellipse(1000000000, 0, 1000000005, 5);
  EXPECT_EQ(none.Map(), Blocks(Map(4, "...."), 3));
}

TEST(RasterCanvas, WidePensCoverTheirWidthWithRoundEnds) {
  Canvas line(10, 8);
  line->SetPenWidth(2);
  line->MoveTo(2, 5);
  line->LineTo(8, 5);
  EXPECT_EQ(line.Map(), (Map{"..........", "..........", "..........", "..........", ".PPPPPPPP.",
                             ".PPPPPPPP.", "..........", ".........."}));
  EXPECT_EQ(line->PenPos(), (Point{8, 5}));

  // No length: a dot as the toolkit fills an ellipse of the pen's width, one row short.
  Canvas dot(8, 8);
  dot->SetPenWidth(4);
  dot->MoveTo(4, 4);
  dot->LineTo(4, 4);
  EXPECT_EQ(dot.Map(), (Map{"........", "........", "........", "..PPPP..", "..PPPP..", "..PPPP..",
                            "........", "........"}));
}

TEST(RasterCanvas, RectanglesLeaveOutTheirRightAndBottomEdges) {
  const Map expected{"........", ".PPPP...", ".PBBP...", ".PPPP...", "........", "........"};
  for (auto [x1, y1, x2, y2] : {std::tuple{1, 1, 5, 4}, {5, 4, 1, 1}, {1, 4, 5, 1}}) {
    Canvas canvas(8, 6);
    canvas->Rectangle(x1, y1, x2, y2);
    EXPECT_EQ(canvas.Map(), expected) << x1 << "," << y1 << " " << x2 << "," << y2;
  }
  // At a higher density: the blocks of the picture at 1:1, for pens of both parities.
  for (int pen : {1, 2, 3}) {
    Canvas one(10, 9), three(10, 9, 3);
    for (Canvas* c : {&one, &three}) {
      (*c)->SetPenWidth(pen);
      (*c)->Rectangle(2, 1, 9, 8);
    }
    EXPECT_EQ(three.Map(), Blocks(one.Map(), 3)) << "pen " << pen;
  }
}

// The graph paper's mark: an ellipse in a box of 3 x 3, the midpoint algorithm's plus.
TEST(RasterCanvas, EllipsesStayInsideTheirBox) {
  Canvas mark(5, 5);
  mark->Ellipse(1, 1, 4, 4);
  EXPECT_EQ(mark.Map(), (Map{".....", "..P..", ".PBP.", "..P..", "....."}));

  Canvas round(9, 9);
  round->Ellipse(1, 1, 8, 8);
  EXPECT_EQ(round.Map(), (Map{".........", "...PPP...", "..PBBBP..", ".PBBBBBP.", ".PBBBBBP.",
                              ".PBBBBBP.", "..PBBBP..", "...PPP...", "........."}));
}

TEST(RasterCanvas, TextFillsItsCellStampsItsGlyphsAndMovesThePen) {
  Canvas canvas(10, 6);
  canvas->TextOut(3, 1, "ab");
  EXPECT_EQ(canvas.Map(), (Map{"..G.......", "...BBBB...", "...GBGB...", "...BBBB...", "...BBBB...",
                               ".........."}));
  EXPECT_EQ(canvas->PenPos(), (Point{7, 1}));

  // At a higher density the cell is the same in picture pixels, the glyphs the face's own.
  Canvas dense(6, 3, 2);
  dense->TextOut(1, 0, "ab");
  EXPECT_EQ(dense.Map(), (Map{"..BBBBBBBB..", "..BBBBBBBB..", "..GBBBGBBB..", "..BBBBBBBB..",
                              "..BBBBBBBB..", "..BBBBBBBB.."}));
}

TEST(RasterCanvas, TextsAreLaidOutOncePerFontTextAndDensity) {
  Canvas canvas(20, 10);
  canvas->TextOut(0, 0, "7");
  canvas->TextOut(5, 5, "7");
  canvas->SetFontSize(12);
  canvas->TextOut(0, 0, "7");
  canvas->SetFontName(kPointNumberFontName);
  canvas->TextOut(0, 0, "7");
  canvas->TextOut(0, 0, "8");
  canvas->SetFontSize(8);
  canvas->SetFontName(kWindowFontName);
  canvas->TextOut(1, 1, "7");
  canvas->SetRatio(2);
  canvas->TextOut(1, 1, "7");
  using Call = std::tuple<std::string, int, std::string, int>;
  EXPECT_EQ(canvas.text->calls, (std::vector<Call>{{kWindowFontName, 8, "7", 1},
                                                   {kWindowFontName, 12, "7", 1},
                                                   {kPointNumberFontName, 12, "7", 1},
                                                   {kPointNumberFontName, 12, "8", 1},
                                                   {kWindowFontName, 8, "7", 2}}));
}

TEST(RasterCanvas, TheClipLimitsEveryKindOfDrawing) {
  Canvas canvas(8, 6);
  canvas->SetClip(std::vector<PixelRect>{{0, 0, 3, 6}, {5, 2, 3, 2}});
  canvas->Rectangle(1, 1, 8, 5);
  canvas->MoveTo(0, 5);
  canvas->LineTo(8, 5);
  canvas->SetClip(std::nullopt);
  EXPECT_EQ(canvas.Map(),
            (Map{"........", ".PP.....", ".PB..BBP", ".PB..BBP", ".PP.....", "PPP....."}));

  Canvas text(10, 6, 2);
  text->SetClip(std::vector<PixelRect>{{4, 0, 6, 3}});
  text->TextOut(3, 1, "ab");  // its glyph above the cell falls outside
  text->Fill({{0, 0, 10, 1}}, clBtnFace);
  text->SetClip(std::nullopt);
  const Map map = text.Map();
  EXPECT_EQ(map[0], "........FFFFFFFFFFFF");
  EXPECT_EQ(map[1], "........FFFFFFFFFFFF");
  EXPECT_EQ(map[2], "........BBBBBB......");
  EXPECT_EQ(map[3], "........BBBBBB......");
  EXPECT_EQ(map[4], "........BBGBBB......");
  EXPECT_EQ(map[5], "........BBBBBB......");
  EXPECT_EQ(map[6], "....................");
}

TEST(RasterCanvas, FillPaintsRegardlessOfPenAndBrush) {
  Canvas canvas(6, 4, 2);
  canvas->SetPenWidth(5);
  canvas->Fill({{-2, 1, 4, 2}, {5, 3, 9, 9}}, kInk);
  EXPECT_EQ(canvas.Map(), Blocks({"......", "GG....", "GG....", ".....G"}, 2));
}

TEST(RasterCanvas, ResizeKeepsWhatWasDrawnAndBlanksTheRest) {
  Canvas canvas(4, 3, 2);
  canvas->Rectangle(0, 0, 4, 3);
  canvas->Resize(6, 2);
  EXPECT_EQ(canvas->Width(), 6);
  EXPECT_EQ(canvas->Height(), 2);
  EXPECT_EQ(canvas.Map(), Blocks({"PPPPFF", "PBBPFF"}, 2));
  canvas->Resize(4, 3);
  EXPECT_EQ(canvas.Map(), Blocks({"PPPP", "PBBP", "FFFF"}, 2));
}

// A new density keeps the picture: each new device pixel takes the old one under its centre.
TEST(RasterCanvas, ANewDensityKeepsThePictureScaled) {
  Canvas canvas(4, 3);
  canvas->Rectangle(0, 0, 4, 3);
  const Map one = canvas.Map();
  canvas->SetRatio(3);
  EXPECT_EQ(canvas->DeviceWidth(), 12);
  EXPECT_EQ(canvas.Map(), Blocks(one, 3));
  canvas->SetRatio(1);
  EXPECT_EQ(canvas.Map(), one);

  Canvas diagonal(3, 3, 2);
  diagonal->MoveTo(0, 0);
  diagonal->LineTo(3, 3);
  diagonal->SetRatio(1);
  EXPECT_EQ(diagonal.Map(), (Map{"P..", ".P.", "..P"}));
  diagonal->SetRatio(9);
  EXPECT_EQ(diagonal->Ratio(), RasterCanvas::kMaxRatio);

  // From 2 to 1 each pixel's centre lies between four old ones: the upper left one counts.
  Canvas glyph(4, 3, 2);
  glyph->TextOut(0, 0, "a");  // its glyph pixel at the top left of the second row's block
  glyph->SetRatio(1);
  EXPECT_EQ(glyph.Map(), (Map{"BB..", "GB..", "BB.."}));
}

TEST(RasterCanvas, SystemColoursAreAskedForOncePerPass) {
  Canvas canvas(4, 4);
  const int blank = canvas.lookups;  // the blank picture
  canvas->SetBrushColor(clBtnFace);
  canvas->SetPenColor(clBtnFace);
  canvas->Rectangle(0, 0, 2, 2);
  canvas->Ellipse(1, 1, 4, 4);
  canvas->TextOut(0, 0, "x");
  EXPECT_EQ(canvas.lookups - blank, 1);
  canvas->Flush();
  canvas->Rectangle(0, 0, 2, 2);
  EXPECT_EQ(canvas.lookups - blank, 2);
}

TEST(RasterCanvas, DrawingGoesIntoACopyWhilePixelsAreHeldElsewhere) {
  Canvas canvas(4, 2);
  const auto held = canvas->SharePixels();
  const std::vector<std::uint32_t> before = *held;
  canvas->MoveTo(0, 0);
  canvas->LineTo(4, 0);
  EXPECT_EQ(*held, before);
  EXPECT_EQ(canvas.Map(), (Map{"PPPP", "...."}));
  EXPECT_NE(canvas->Pixels(), held->data());
  // Held by nobody else, the canvas draws in place.
  const std::uint32_t* const pixels = canvas->Pixels();
  canvas->LineTo(0, 1);
  EXPECT_EQ(canvas->Pixels(), pixels);
}

}  // namespace
}  // namespace fieldlab::platform
