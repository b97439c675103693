// SPDX-License-Identifier: MIT
// Runs the core over seeded random layouts and prints one digest per layout and step: the
// edits, the solve, each overlay on a recording canvas, the point queries, the readout under
// the mouse and the report; then a scripted session per layout (the redraw, the report, the
// readout, the states that undo and redo leave, the questions asked).
// Built once per extended type, so that the two can be compared bit for bit, here and on other
// platforms.
//   core_digest                  print the digests
//   core_digest --write FILE     write them to FILE
//   core_digest --compare FILE   compare with digests written before; status 1 if any differ
//   core_digest --show N         print layout N's records themselves, to compare by diff
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "edit/mouse.h"
#include "edit/readout.h"
#include "field/domain.h"
#include "field/solver.h"
#include "picture/board.h"
#include "picture/colour_scheme.h"
#include "picture/equipotentials.h"
#include "picture/force_lines.h"
#include "picture/graph_paper.h"
#include "picture/guides.h"
#include "picture/point_values.h"
#include "platform/bit_cast.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "recording_canvas.h"
#include "report/report.h"
#include "scripted_dialogs.h"
#include "session_digest.h"

namespace {

using namespace fieldlab;

constexpr int kLayouts = 300;
constexpr std::uint64_t kSeed = 20240515;

std::string Hex(std::uint64_t v) {
  char buffer[17];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, 16).ptr;
  return std::string(16 - static_cast<std::size_t>(end - buffer), '0') + std::string(buffer, end);
}

std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t h = 0xcbf29ce484222325u;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3u;
  return h;
}

// Draws from the generator alone (no distributions, whose results the standard leaves open),
// so that every platform makes the same layouts.
class Random {
 public:
  explicit Random(std::uint64_t seed) : rng_(seed) {}
  int Below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }

  // A number as a student types it: mostly short decimals, now and then an exponent, a long
  // fraction or a magnitude beyond a Single.
  std::string Number() {
    std::string text = OneIn(4) ? "-" : "";
    text += std::to_string(Below(OneIn(3) ? 100000 : 40));
    if (OneIn(2)) {
      text += platform::DecimalSeparator();
      for (int k = 1 + Below(OneIn(8) ? 25 : 4); k > 0; --k)
        text += static_cast<char>('0' + Below(10));
    }
    if (OneIn(6)) text += "e" + std::to_string(Below(81) - 40);
    return text;
  }
  std::string Accuracy() {
    const char* const kAccuracies[] = {"0,01", "0,001", "0,1", "1e-4", "1e-5", "0,5", "3", "2e-6"};
    std::string text = kAccuracies[Below(8)];
    for (char& c : text) {
      if (c == ',') c = platform::DecimalSeparator();
    }
    return text;
  }

 private:
  std::mt19937_64 rng_;
};

// One layout's records, kept by step.
class Records {
 public:
  explicit Records(int layout) : layout_(layout) {}

  void Add(const std::string& step, const std::string& line) {
    for (auto& [name, text] : steps_) {
      if (name == step) {
        text += line + '\n';
        return;
      }
    }
    steps_.push_back({step, line + '\n'});
  }
  void AddGrid(const std::string& step, const field::Grid& grid) {
    std::string line;
    for (const auto& row : grid) {
      for (float v : row) line += Hex(platform::BitCast<std::uint32_t>(v)).substr(8) + ' ';
    }
    Add(step, line);
  }
  void AddCanvas(const std::string& step, const testing::RecordingCanvas& canvas) {
    for (const testing::Op& op : canvas.ops) {
      const platform::CanvasState& s = op.state;
      Add(step, std::to_string(static_cast<int>(op.kind)) + ' ' + std::to_string(op.x1) + ' ' +
                    std::to_string(op.y1) + ' ' + std::to_string(op.x2) + ' ' +
                    std::to_string(op.y2) + " '" + op.text + "' " + std::to_string(s.pen.color) +
                    ' ' + std::to_string(s.pen.width) + ' ' + std::to_string(s.brush) + ' ' +
                    s.font.name + ' ' + std::to_string(s.font.size) + ' ' +
                    std::to_string(s.font.color) + ' ' + std::to_string(s.pen_pos.x) + ' ' +
                    std::to_string(s.pen_pos.y));
    }
  }
  void AddDialogs(const std::string& step, const testing::ScriptedDialogs& dialogs) {
    for (const testing::DialogCall& call : dialogs.calls) {
      Add(step, std::to_string(static_cast<int>(call.kind)) + ' ' + call.title + '|' + call.text);
    }
  }

  void PrintDigests(std::ostream& out) const {
    for (const auto& [name, text] : steps_) {
      out << layout_ << ' ' << name << ' ' << Hex(Fnv1a(text)) << '\n';
    }
  }
  void PrintRecords(std::ostream& out) const {
    for (const auto& [name, text] : steps_) out << "== " << name << '\n' << text;
  }

 private:
  struct Step {
    std::string name;
    std::string text;
  };
  int layout_;
  std::vector<Step> steps_;
};

// Runs f and records the message of an error of the program's own; the layout goes on.
template <typename F>
void Guarded(Records& records, const std::string& step, F f) {
  try {
    f();
  } catch (const platform::Error& e) {
    records.Add(step, "error: " + e.message());
  }
}

void Sweeps(Records& records, field::State& state, const field::Controls& controls) {
  Guarded(records, "solve", [&] {
    records.Add("solve", "sweeps " + std::to_string(field::SolveField(state, controls)));
  });
}

Records RunLayout(int layout) {
  Records records(layout);
  Random random(kSeed + static_cast<std::uint64_t>(layout));
  platform::SetDecimalSeparator(random.OneIn(3) ? '.' : ',');

  field::Controls controls = field::DefaultControls();
  if (!random.OneIn(4)) controls.bus_potential = random.Number();
  controls.accuracy = random.Accuracy();
  controls.line_count = std::to_string(random.Below(10));
  controls.straight_lines = random.OneIn(2);
  records.Add("controls", controls.bus_potential + ' ' + controls.accuracy + ' ' +
                              controls.line_count + ' ' +
                              (controls.straight_lines ? "straight" : "smooth"));

  field::State state;
  Guarded(records, "edits", [&] { field::ResetFixedNodes(state, controls.bus_potential); });

  // Strokes between neighbouring nodes (or on one node), a few pixels off the nodes; now and
  // then with Ctrl, which frees the nodes.
  testing::ScriptedDialogs dialogs;
  edit::Stroke stroke;
  for (int k = random.Below(14); k > 0; --k) {
    const int r = 1 + random.Below(field::kRows), c = 1 + random.Below(field::kColumns);
    const int dr = random.Below(3) - 1, dc = random.Below(3) - 1;
    edit::ShiftState shift;
    shift.ctrl = random.OneIn(8);
    dialogs.inputs.push_back(random.OneIn(5) ? "" : random.Number());
    dialogs.answers.push_back(random.OneIn(2) ? platform::Answer::Yes : platform::Answer::No);
    const int x0 = field::NodeX(c) + random.Below(9) - 4,
              y0 = field::NodeY(r) + random.Below(9) - 4;
    const int x1 = field::NodeX(c + dc) + random.Below(9) - 4;
    const int y1 = field::NodeY(r + dr) + random.Below(9) - 4;
    edit::MousePress(stroke, edit::MouseButton::Left, shift, x0, y0);
    Guarded(records, "edits", [&] {
      edit::MouseRelease(state, stroke, controls, dialogs, edit::MouseButton::Left, shift, x1, y1);
    });
  }
  records.AddGrid("edits", state.FixedPotential);
  records.AddDialogs("edits", dialogs);

  // The point query solves, then names the potential of the nearest node.
  testing::ScriptedDialogs queries;
  for (int k = 1 + random.Below(3); k > 0; --k) {
    const int x = 20 + random.Below(640), y = 60 + random.Below(360);
    Guarded(records, "query", [&] {
      edit::MouseRelease(state, stroke, controls, queries, edit::MouseButton::Right, {}, x, y);
    });
  }
  records.AddDialogs("query", queries);

  Sweeps(records, state, controls);
  records.AddGrid("solve", state.Potential);
  records.AddGrid("solve", state.PrevPotential);
  records.Add("solve", Hex(platform::BitCast<std::uint64_t>(state.Fa)) + ' ' +
                           Hex(platform::BitCast<std::uint64_t>(state.FaThird)) + ' ' +
                           Hex(platform::BitCast<std::uint64_t>(state.FaTwoThirds)));

  field::Colours colours;
  field::SetStartColors(colours);
  const auto draw = [&](const std::string& step, auto overlay) {
    testing::RecordingCanvas canvas;
    Guarded(records, step, [&] { overlay(canvas); });
    records.AddCanvas(step, canvas);
  };
  draw("board", [&](platform::Canvas& c) { picture::DrawBoard(state, colours, c); });
  draw("numbers", [&](platform::Canvas& c) { picture::DrawPointNumbers(c); });
  draw("values", [&](platform::Canvas& c) { picture::DrawNodeValues(state, controls, c); });
  draw("guides", [&](platform::Canvas& c) { picture::DrawFieldGuides(state, colours, c); });
  draw("forcelines", [&](platform::Canvas& c) { picture::DrawForceLines(state, colours, c); });
  draw("graphpaper",
       [&](platform::Canvas& c) { picture::DrawGraphPaperOffsets(state, colours, c); });
  draw("levels",
       [&](platform::Canvas& c) { picture::DrawEquipotentialLines(state, colours, controls, c); });
  for (int k = 4; k > 0; --k) {
    const int x = 20 + random.Below(640), y = 60 + random.Below(360);
    const auto reading = edit::ReadNode(state, x, y);
    Guarded(records, "readout", [&] {
      records.Add("readout", reading ? edit::ReadoutText(*reading) : "off the board");
    });
  }
  records.Add("report", report::ReportText(state));
  // The same core once more through a session, as the window drives it.
  for (const auto& [step, line] : testing::SessionRecords(layout)) records.Add(step, line);
  return records;
}

int Compare(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "cannot read " << path << '\n';
    return 2;
  }
  std::vector<std::string> expected;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    expected.push_back(line);
  }
  std::vector<std::string> actual;
  for (int layout = 0; layout < kLayouts; ++layout) {
    std::ostringstream out;
    RunLayout(layout).PrintDigests(out);
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) actual.push_back(line);
  }
  int differences = 0;
  for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
    const std::string e = i < expected.size() ? expected[i] : "(nothing)";
    const std::string a = i < actual.size() ? actual[i] : "(nothing)";
    if (e != a && ++differences <= 10) std::cout << "differs: " << a << ", expected " << e << '\n';
  }
  if (differences != 0) {
    std::cout << differences << " of " << expected.size()
              << " digests differ; core_digest --show LAYOUT prints one layout's records\n";
    return 1;
  }
  std::cout << "all " << actual.size() << " digests of " << kLayouts << " layouts are the same\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 2 && args[0] == "--compare") return Compare(args[1]);
    if (args.size() == 2 && args[0] == "--show") {
      RunLayout(platform::StrToInt(args[1])).PrintRecords(std::cout);
      return 0;
    }
    if (args.size() == 2 && args[0] == "--write") {
      std::ofstream out(args[1]);
      for (int layout = 0; layout < kLayouts; ++layout) RunLayout(layout).PrintDigests(out);
      out.close();
      if (!out) {
        std::cerr << "cannot write " << args[1] << '\n';
        return 1;
      }
      return 0;
    }
    if (!args.empty()) {
      std::cerr << "usage: core_digest [--write FILE | --compare FILE | --show LAYOUT]\n";
      return 2;
    }
    for (int layout = 0; layout < kLayouts; ++layout) RunLayout(layout).PrintDigests(std::cout);
  } catch (const std::exception& e) {
    std::cerr << "core_digest: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
