// SPDX-License-Identifier: MIT
#include <cstring>
#include <set>
#include <string>

#include "field/state.h"
#include "layout/layout_file.h"
#include "layout/layout_keys.h"
#include "platform/decimal.h"
#include "platform/numbers.h"

namespace fieldlab::layout {

namespace {

// In double quotes; a backslash, a quote and control characters are escaped.
std::string Quoted(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (const char ch : text) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and so less than
    // 0x20. As unsigned char they fail the control test below, and multi-byte UTF-8 text is copied
    // unchanged.
    const auto byte = static_cast<unsigned char>(ch);
    switch (ch) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          // Two digits in every case, high half first: byte 0x1B splits into 1 and 11 and is
          // written as \x1B.
          out += "\\x";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xFu];
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

// The shortest text that reads back as the same Single; the free marker by its word.
std::string NodeValue(float value) {
  if (field::IsFree(value)) return std::string(kFreeWord);
  return platform::ShortestText(value);
}

// Compares stored bits, unlike ==: a NaN matches itself if its bits agree, and 0.0 differs from
// -0.0. A node is left out of the file only when the reset restores it exactly.
bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Builds the file's text in memory. Controls and colours are written even at their defaults; sheet
// texts, nodes and measurements only where they carry something. OwnComments runs this function,
// so a comment changed here changes that set too.
std::string WriteLayout(const Layout& layout) {
  std::string out;
  out += std::string(kFormatName) + " " + std::to_string(kFormatVersion) + "\n";
  // The teacher's heading first, where the teacher put it.
  for (const std::string& line : layout.sheet.heading) out += line + "\n";
  if (!layout.sheet.heading.empty()) out += "\n";
  out += "# Схема поля fieldlab. Строки «ключ = значение», «node РЯД СТОЛБЕЦ ПОТЕНЦИАЛ»\n";
  out += "# и «end» в конце; после # до конца строки идёт комментарий.\n";

  out += "\n# Тексты полей окна, как их набрали; decimal: десятичный знак, с которым набраны.\n";
  for (const TextKey& text : kTextKeys) {
    out += std::string(text.key) + " = " + Quoted(layout.controls.*text.text) + "  # " +
           text.caption + "\n";
  }
  out += std::string(kDecimalKey) + " = " + platform::DecimalSeparator() + "\n";

  out += "\n# Переключатели: on или off.\n";
  for (const SwitchKey& key : kSwitchKeys) {
    out += std::string(key.key) + " = " + std::string(layout.controls.*key.on ? kOn : kOff) +
           "  # " + key.caption + "\n";
  }
  out += std::string(kCurveKey) + " = " +
         std::string(layout.controls.straight_lines ? kStraight : kSmoothed) +
         "  # кривизна линий: straight (прямые) или smoothed (сглажена)\n";

  out += "\n# Цвета: красный, зелёный, синий (0..255), имя (clBtnFace, clRed, ...) или system N.\n";
  for (std::size_t i = 0; i < kColourKeys.size(); ++i) {
    out += std::string(kColourKeys[i]) + " = " + FormatColour(ColourAt(layout.colours, i)) + "\n";
  }

  const Sheet& sheet = layout.sheet;
  // A first pass over the sheet texts, so that the section's heading is left out when all are
  // empty.
  bool named = false;
  for (const SheetKey& key : kSheetKeys) named = named || !(sheet.*key.text).empty();
  if (named) {
    out += "\n# Лист отчёта: задание, студент, группа, вариант.\n";
    for (const SheetKey& key : kSheetKeys) {
      if ((sheet.*key.text).empty()) continue;
      out += std::string(key.key) + " = " + Quoted(sheet.*key.text) + "  # " + key.caption + "\n";
    }
  }

  out += "\n# Узлы, закреплённые не так, как после «Новый» при этом fa1: ряд (1 внизу .. 10),\n";
  out += "# столбец (1 слева .. 20), потенциал с точкой или free (узел свободен).\n";
  // The baseline depends on bus_potential, so a reader has to build this grid from the same value
  // before applying the node lines. A node that is free where the reset fixes it gets an explicit
  // free line.
  const field::Grid reset = GridAfterReset(layout.controls.bus_potential);
  for (int r = 1; r <= field::kRows; ++r) {
    for (int c = 1; c <= field::kColumns; ++c) {
      const float value = layout.fixed[r][c];
      if (SameBits(value, reset[r][c])) continue;
      out += std::string(kNodeWord) + " " + std::to_string(r) + " " + std::to_string(c) + " " +
             NodeValue(value) + "\n";
    }
  }
  bool measured = false;
  for (const auto& value : sheet.measured) measured = measured || value.has_value();
  if (measured) {
    out += "\n# Измеренные потенциалы: номер точки (1..84) и потенциал с точкой.\n";
    for (std::size_t i = 0; i < sheet.measured.size(); ++i) {
      // Points without a value are skipped, so each line carries its own number, counted from 1:
      // measured[4] is written as point 5.
      if (!sheet.measured[i]) continue;
      out += std::string(kMeasuredWord) + " " + std::to_string(i + 1) + " " +
             platform::ShortestText(*sheet.measured[i]) + "\n";
    }
  }
  out += std::string(kEndLine) + "\n";
  return out;
}

// The sample fills the optional sections, so their comments are collected too. The set is built on
// the first call and then shared; entries start at '#' and lack the newline.
const std::set<std::string>& OwnComments() {
  static const std::set<std::string> comments = [] {
    Layout sample;
    sample.controls = field::DefaultControls();
    // (GCC 12 warns falsely on assigning the literal.)
    for (const SheetKey& key : kSheetKeys) sample.sheet.*key.text = std::string(1, 'x');
    sample.sheet.measured[0] = 1;
    sample.fixed = GridAfterReset(sample.controls.bus_potential);
    sample.fixed[5][3] = 1;
    std::set<std::string> own;
    const std::string file = WriteLayout(sample);
    for (std::size_t start = 0; start < file.size();) {
      // The text ends with a newline, so end is never npos. The search for '#' may reach a later
      // line or find nothing; hash < end rejects both. With '#' at 4 and the newline at 10, six
      // characters are taken. A '#' inside quotes would count too, so the sample's values must not
      // contain one.
      const std::size_t end = file.find('\n', start);
      const std::size_t hash = file.find('#', start);
      if (hash < end) own.insert(file.substr(hash, end - hash));
      start = end + 1;
    }
    return own;
  }();
  return comments;
}

}  // namespace fieldlab::layout
