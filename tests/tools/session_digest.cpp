// SPDX-License-Identifier: MIT
#include "session_digest.h"

#include <cstdint>
#include <cstring>
#include <random>

#include "field/geometry.h"
#include "platform/numbers.h"
#include "scripted_dialogs.h"
#include "session/session.h"
#include "session_fixtures.h"

namespace fieldlab::testing {

namespace {

constexpr std::uint64_t kSeed = 20261225;

// Writes the bit pattern of each value instead of a rounded decimal, so that even 0 and -0 differ:
// 1.0f becomes "3f800000 ".
std::string Bits(const field::Grid& grid) {
  static const char kDigits[] = "0123456789abcdef";
  std::string line;
  for (const auto& row : grid) {
    for (float v : row) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &v, sizeof bits);
      // Starts at the top four bits and keeps leading zeros, so each value takes eight digits.
      for (int shift = 28; shift >= 0; shift -= 4) line += kDigits[(bits >> shift) & 15];
      line += ' ';
    }
  }
  return line;
}

// One line per operation with the pen, brush and font it was drawn in; the pen position is left
// out.
std::string Operations(const RecordingCanvas& canvas) {
  std::string text;
  for (const Op& op : canvas.ops) {
    const platform::CanvasState& s = op.state;
    text += std::to_string(static_cast<int>(op.kind)) + ' ' + std::to_string(op.x1) + ' ' +
            std::to_string(op.y1) + ' ' + std::to_string(op.x2) + ' ' + std::to_string(op.y2) +
            " '" + op.text + "' " + std::to_string(s.pen.color) + ' ' +
            std::to_string(s.pen.width) + ' ' + std::to_string(s.brush) + ' ' + s.font.name + ' ' +
            std::to_string(s.font.size) + ' ' + std::to_string(s.font.color) + '\n';
  }
  return text;
}

}  // namespace

// Plays a random but repeatable session against in-memory fakes, then records what it shows. All
// choices come from one generator in sequence, so adding, dropping or reordering a draw changes
// everything after it, and with it the digests.
std::vector<std::pair<std::string, std::string>> SessionRecords(int layout) {
  std::vector<std::pair<std::string, std::string>> records;
  auto add = [&](const char* step, std::string line) { records.emplace_back(step, line); };
  // Draws from the generator alone, as the rest of the digest does.
  std::mt19937_64 rng(kSeed + static_cast<std::uint64_t>(layout));
  auto below = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
  auto number = [&] {
    std::string text = below(4) == 0 ? "-" : "";
    // The inner draw picks the range: one time in three up to 99999, otherwise up to 39.
    text += std::to_string(below(below(3) == 0 ? 100000 : 40));
    if (below(2) == 0) text += platform::DecimalSeparator() + std::to_string(below(1000));
    if (below(6) == 0) text += "e" + std::to_string(below(81) - 40);
    return text;
  };
  // Must come before the first number(), which reads the separator.
  platform::SetDecimalSeparator(below(3) == 0 ? '.' : ',');

  RecordingFace face;
  ScriptedDialogs dialogs;
  MemoryFiles files;
  session::Session session(face, dialogs, files);
  session.Begin();
  for (int k = below(12); k > 0; --k) {
    switch (below(6)) {
      case 0: {  // typing in fa1, a character at a time, now and then ended
        const std::string text = number();
        // Starts from the empty text: "-12" is sent as "", "-", "-1", "-12".
        for (std::size_t n = 0; n <= text.size(); ++n) {
          session.TextChanged(session::Input::BusPotential, text.substr(0, n));
        }
        if (below(2) == 0) session.EndTyping();
        break;
      }
      case 1:
      case 2: {  // a stroke to a neighbour or a click, now and then with Ctrl
        const int r = 1 + below(field::kRows), c = 1 + below(field::kColumns);
        // Both zero makes a click; from row 1, a dr of -1 aims at row 0, outside the rows a press
        // can start on.
        const int dr = below(3) - 1, dc = below(3) - 1;
        edit::ShiftState shift;
        shift.ctrl = below(8) == 0;
        // Queued before the stroke, whether or not it asks; an answer not taken stays in front for
        // a later question.
        dialogs.inputs.push_back(below(5) == 0 ? "" : number());
        dialogs.answers.push_back(below(2) == 0 ? platform::Answer::Yes : platform::Answer::No);
        session.Press(edit::MouseButton::Left, shift, field::NodeX(c), field::NodeY(r));
        session.Release(edit::MouseButton::Left, shift, field::NodeX(c + dc), field::NodeY(r + dr));
        break;
      }
      case 3: {
        // One draw at a time: the order in which a call's arguments are evaluated differs
        // between compilers (this is GCC's).
        const bool on = below(2) == 0;
        session.SwitchChanged(static_cast<session::Switch>(below(7)), on);
        break;
      }
      case 4:
        session.New();
        break;
      case 5: {
        // The text is drawn before the field it goes to, so the line count can also get a negative
        // or fractional text.
        const std::string text = below(2) == 0 ? number() : std::to_string(below(8));
        session.TextChanged(below(2) == 0 ? session::Input::Accuracy : session::Input::LineCount,
                            text);
        break;
      }
    }
  }
  // Drops what was drawn so far, so the redraw record holds only what is drawn from Start on.
  face.surface.Clear();
  session.Start();
  add("session redraw", Operations(face.surface));
  session.Report();
  add("session report", files.report.value_or("no report"));
  // Braces evaluate their elements left to right, so x is drawn before y with every compiler.
  session.PointerAt(platform::Point{20 + below(640), 60 + below(360)});
  add("session readout", session.Readout());
  // Back through the history and forward again: each state as the undo leaves it.
  for (int k = below(6); k > 0 && session.CanUndo(); --k) {
    session.Undo();
    add("session undo",
        session.Inputs().bus_potential + ' ' + Bits(session.State().FixedPotential));
  }
  for (int k = below(6); k > 0 && session.CanRedo(); --k) {
    session.Redo();
    // Shares the undo step's name, so redone states follow the undone ones in the same digest.
    add("session undo",
        session.Inputs().bus_potential + ' ' + Bits(session.State().FixedPotential));
  }
  // Added last, so that questions from the whole session are included, undo and redo too.
  for (const DialogCall& call : dialogs.calls) {
    add("session dialogs", std::to_string(static_cast<int>(call.kind)) + ' ' + call.text);
  }
  return records;
}

}  // namespace fieldlab::testing
