// SPDX-License-Identifier: MIT
#include "lab/paste.h"

#include <string>

namespace fieldlab::lab {

namespace {

// Turns clipboard text into pairs of point number and cell, or throws PasteError and hands over
// nothing. ReadPaste cuts the block into lines and fields and checks its shape before it reads a
// value. It then decides whether the block brings its own point numbers or fills the points onward
// from the given one, and ValueCell reads each field. The pieces are views into the block; strings
// are made only for messages and number conversions.
std::vector<std::string_view> Lines(std::string_view block) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < block.size()) {
    std::size_t end = block.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = block.size();
    lines.push_back(block.substr(start, end - start));
    start = end + (block.substr(end, 2) == "\r\n" ? 2 : 1);
  }
  return lines;
}

// Two tabs give three fields, so an empty line still counts as one empty field, and a tab at the
// end adds an empty one.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Nine digits at most, so that std::stol in ReadPaste, and the 1 added there, fit even a 32-bit
// long.
bool IsWhole(std::string_view text) {
  text = Trim(text);
  return !text.empty() && text.size() <= 9 &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string Quote(std::string_view text) {
  constexpr std::size_t kLongest = 40;
  if (text.size() <= kLongest) return "«" + std::string(text) + "»";
  // Steps back to the first byte of a UTF-8 character: when bytes 39 and 40 form one Cyrillic
  // letter, the cut moves to 39 and the letter is left out whole.
  std::size_t cut = kLongest;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "«" + std::string(text.substr(0, cut)) + "…»";
}

// Takes the line counted from 0, as the loops count, and names it from 1.
[[noreturn]] void Refuse(std::size_t line, const std::string& problem) {
  throw PasteError("строка " + std::to_string(line + 1) + " вставки: " + problem);
}

Cell ValueCell(std::string_view field, std::size_t line) {
  Cell cell = ReadCell(field);
  if (!cell.problem.empty()) Refuse(line, Quote(Trim(field)) + " " + cell.problem);
  return cell;
}

}  // namespace

std::vector<std::pair<int, Cell>> ReadPaste(std::string_view block, int first) {
  const int room = field::kMeasuringPoints - first + 1;
  std::vector<std::string_view> lines = Lines(block);
  if (lines.empty()) throw PasteError("в буфере обмена нет значений");
  // Never more lines than the table has rows, whatever the clipboard holds.
  if (lines.size() > static_cast<std::size_t>(room)) {
    throw PasteError("во вставке больше строк, чем строк таблицы от точки " +
                     std::to_string(first) + " до 84 (" + std::to_string(room) + ")");
  }
  std::vector<std::vector<std::string_view>> rows;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    rows.push_back(Fields(lines[i]));
    if (rows[i].size() != rows[0].size()) {
      Refuse(i, std::to_string(rows[i].size()) + " знач. через табуляцию, а в первой строке " +
                    std::to_string(rows[0].size()) +
                    "; ожидается столбец значений или строки с равным числом значений");
    }
  }

  std::vector<std::pair<int, Cell>> cells;
  // The point numbers copied with their values: a first column counting up by one.
  bool numbered = rows[0].size() == 2 && rows.size() >= 2;
  // Stops at the first row that breaks the run, so the previous row is known to be whole when it
  // is converted. A single row such as 13 and 14 is taken as two values.
  for (std::size_t i = 0; numbered && i < rows.size(); ++i) {
    numbered = IsWhole(rows[i][0]) &&
               (i == 0 || std::stol(std::string(Trim(rows[i][0]))) ==
                              std::stol(std::string(Trim(rows[i - 1][0]))) + 1);
  }
  if (numbered) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const long point = std::stol(std::string(Trim(rows[i][0])));
      if (point < 1 || point > field::kMeasuringPoints) {
        Refuse(i, "номер точки " + std::to_string(point) + " вне 1..84");
      }
      // Here the point comes from the block itself, not from `first`.
      cells.emplace_back(static_cast<int>(point), ValueCell(rows[i][1], i));
    }
    return cells;
  }

  int point = first;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::string_view field : rows[i]) {
      // Lines of several fields can overrun though the line count fitted: from point 80, two lines
      // of three values reach 85 at the last field. The loop variable does not disturb field::,
      // since lookup before :: ignores variables.
      if (point > field::kMeasuringPoints) {
        Refuse(i, "значения не помещаются: от точки " + std::to_string(first) +
                      " до 84 их помещается " + std::to_string(room));
      }
      cells.emplace_back(point++, ValueCell(field, i));
    }
  }
  return cells;
}

}  // namespace fieldlab::lab
