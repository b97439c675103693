// SPDX-License-Identifier: MIT
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "field/colours.h"
#include "field/domain.h"
#include "field/geometry.h"
#include "field/state.h"
#include "layout/layout_file.h"
#include "layout/layout_keys.h"
#include "platform/decimal.h"
#include "platform/numbers.h"

namespace fieldlab::layout {

namespace {

// Reads a layout file line by line into a Layout and throws LayoutError at the first fault. Reader
// checks each line for valid text, strips its comment and hands it on as header, node,
// measurement, key or end line. Values go into layout_ or wait in side tables, together with the
// line that gave them, so that a repeat can name the first. Finish combines the waiting parts only
// after the whole file has been read, which lets keys and nodes stand in any order after the
// header.
constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// A bad text from the file, quoted in the message: at most this many characters of it, so that
// a megabyte on one line makes a message that fits a box.
constexpr std::size_t kQuotedCharacters = 60;

std::string Quote(std::string_view text) {
  // Cut between characters: before the first byte that starts character number 61.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte of a UTF-8 sequence
    if (++characters > kQuotedCharacters) {
      return "«" + std::string(text.substr(0, i)) + "…»";
    }
  }
  return "«" + std::string(text) + "»";
}

// Well-formed UTF-8 without control characters other than the tab: anything else is taken for
// binary junk.
bool IsText(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size()) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte < 0x80) {
      if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return false;
      ++i;
      continue;
    }
    int length = 0;
    char32_t point = 0;
    char32_t least = 0;
    // The first byte gives the length, its share of the code point, and the smallest point that
    // needs this length. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9; C0 80 gives 0, below 0x80, and
    // is refused as overlong.
    if ((byte & 0xE0) == 0xC0) {
      length = 2, point = byte & 0x1Fu, least = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
      length = 3, point = byte & 0x0Fu, least = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
      length = 4, point = byte & 0x07u, least = 0x10000;
    } else {
      return false;
    }
    // The line ends inside the sequence; without this the loop below would read past it.
    if (i + length > line.size()) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(line[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = point << 6 | (next & 0x3Fu);
    }
    // Overlong forms, UTF-16 surrogates and points beyond Unicode.
    if (point < least || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return false;
    if (point >= 0x80 && point < 0xA0) return false;  // C1 control characters
    i += length;
  }
  return true;
}

// How many UTF-16 units the text takes, as an edit box counts its length.
std::size_t Utf16Length(std::string_view text) {
  // Continuation bytes count nothing, and a four-byte sequence counts two, for its surrogate pair.
  std::size_t units = 0;
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if ((byte & 0xC0) != 0x80) units += (byte & 0xF8) == 0xF0 ? 2 : 1;
  }
  return units;
}

// Returns -1 for anything else, since 0 is a valid digit.
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The whole text must be the number: leftover characters, or a value too large for int, give
// nothing.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Tells a number that is out of range from a text that is no number, so the two get different
// messages. A minus is allowed, so row -1 is reported as outside the grid.
bool IsWholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Both arms count: a node belongs if either its column or its row lies in the cross.
bool InCross(int row, int col) {
  return field::InBarColumns(col) || field::InArmRows(row);
}

// Made for one Read: the call uses up file_ and moves collected parts out of the object. The views
// point into the caller's buffer, which must stay alive until Read returns.
class Reader {
 public:
  explicit Reader(std::string_view file) : file_(file) {}

  Layout Read() {
    if (file_.substr(0, 3) == "\xEF\xBB\xBF") file_.remove_prefix(3);  // a byte order mark
    int number = 0;
    std::size_t start = 0;
    while (start < file_.size()) {
      // A line ends at LF, CR LF, or a CR alone, as older editors end them.
      std::size_t end = file_.find_first_of("\r\n", start);
      if (end == std::string_view::npos) end = file_.size();
      const std::string_view line = file_.substr(start, end - start);
      ++number;
      ReadLine(number, line);
      // At the end of the file substr gives an empty view and start moves past the size, which
      // ends the loop. A line end at the very end therefore adds no line.
      start = end + (file_.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    if (number == 0) throw LayoutError(0, "файл пуст");
    // A file cut off on its way would otherwise be read as a shorter layout.
    if (end_line_ == 0) {
      throw LayoutError(number, "файл обрывается на этой строке: нет последней строки «end»");
    }
    return Finish();
  }

 private:
  struct Text {
    std::string value;
    int line = 0;
  };

  // Names the line that ReadLine stored in line_, so it must not be used for a fault found after
  // the last line; Finish throws its own error.
  [[noreturn]] void Fail(const std::string& problem) const { throw LayoutError(line_, problem); }

  void ReadLine(int number, std::string_view line) {
    line_ = number;
    // Comes first because the messages below quote parts of the line.
    if (!IsText(line)) Fail("двоичные данные или текст не в кодировке UTF-8");
    const std::string_view code = WithoutComment(line);
    const std::string_view content = Trim(code);
    // The header is compared without its comment, and a comment on it is not noted.
    if (number == 1) return ReadHeader(content);
    // Must come before the return for empty content, since lines with only a comment matter to it.
    // The length of code is where the comment starts.
    NoteComments(line, code.size(), content.empty());
    if (content.empty()) return;
    // Blank lines and comments have already returned, so they may follow the end line.
    if (end_line_ != 0) {
      Fail("строка после «end» (строка " + std::to_string(end_line_) + ")");
    }
    if (content == kEndLine) {
      end_line_ = number;
      return;
    }
    // The two words are tried before the equals sign, so "node = 5" is read as a faulty node line,
    // not as a key.
    if (StartsWithWord(content, kNodeWord)) return ReadNode(content.substr(kNodeWord.size()));
    if (StartsWithWord(content, kMeasuredWord)) {
      return ReadMeasured(content.substr(kMeasuredWord.size()));
    }
    const auto equals = content.find('=');
    if (equals == std::string_view::npos) {
      Fail(
          "непонятная строка: ожидается «ключ = значение», «node РЯД СТОЛБЕЦ ПОТЕНЦИАЛ» или "
          "«end»");
    }
    // Split at the first equals sign; later ones belong to the value.
    ReadKey(Trim(content.substr(0, equals)), Trim(content.substr(equals + 1)));
  }

  // Asks for a blank or the end after the word, so "nodes" does not match "node". The bare word
  // does match, and its reader then reports the missing parts.
  static bool StartsWithWord(std::string_view content, std::string_view word) {
    return content.substr(0, word.size()) == word &&
           (content.size() == word.size() ||
            kBlanks.find(content[word.size()]) != std::string_view::npos);
  }

  // The lines before the first key may be the teacher's heading; the comments after it that
  // the program does not write itself are lost to a save.
  void NoteComments(std::string_view line, std::size_t code_end, bool alone) {
    // Blank lines are kept as well, since they may separate parts of the heading.
    if (!keyed_ && alone) {
      before_keys_.emplace_back(line);
      return;
    }
    // The first line with content, even the end line, closes the heading. Its own trailing comment
    // is handled below like those of later lines.
    if (!keyed_) {
      keyed_ = true;
      TakeHeading();
    }
    const std::string comment(Trim(line.substr(code_end)));
    if (!comment.empty() && OwnComments().count(comment) == 0) comments_lost_.push_back(comment);
  }

  // Drops the program's own comments first and trims blank lines at both ends afterwards, so the
  // gaps around the dropped comments go too. Blank lines between the teacher's lines stay.
  void TakeHeading() {
    std::vector<std::string> heading;
    for (const std::string& line : before_keys_) {
      if (OwnComments().count(std::string(Trim(line))) == 0) heading.push_back(line);
    }
    auto blank = [](const std::string& line) { return Trim(line).empty(); };
    while (!heading.empty() && blank(heading.back())) heading.pop_back();
    std::size_t first = 0;
    while (first < heading.size() && blank(heading[first])) ++first;
    layout_.sheet.heading.assign(heading.begin() + static_cast<std::ptrdiff_t>(first),
                                 heading.end());
  }

  // The line up to a # that stands outside double quotes.
  std::string_view WithoutComment(std::string_view line) const {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char ch = line[i];
      // Skips the escaped character, so \" does not close the quotes: in "a \" # b" # c the line
      // is cut at the second #.
      if (quoted && ch == '\\') {
        ++i;
      } else if (ch == '"') {
        quoted = !quoted;
      } else if (ch == '#' && !quoted) {
        return line.substr(0, i);
      }
    }
    // A backslash as the last character also ends here, because the quotes are still open.
    if (quoted) Fail("нет закрывающей кавычки");
    return line;
  }

  void ReadHeader(std::string_view content) {
    const std::string expected = std::string(kFormatName) + " " + std::to_string(kFormatVersion);
    if (content.substr(0, kFormatName.size()) == kFormatName) {
      const std::string_view version = Trim(content.substr(kFormatName.size()));
      // The version is shorter than the rest of the line only if a blank stood between it and the
      // name. So "fieldlab-layout 2" is reported as an unsupported version, but "fieldlab-layout2"
      // as no layout file.
      if (version.size() < content.size() - kFormatName.size() && IsWholeNumber(version)) {
        if (version == std::to_string(kFormatVersion)) return;
        Fail("версия формата " + std::string(version) +
             " не поддерживается: эта программа читает версию " + std::to_string(kFormatVersion));
      }
    }
    Fail("это не файл схемы fieldlab: первая строка должна быть «" + expected + "»");
  }

  // Tries the key tables one after another; the first match stores the value, records the key and
  // returns. A repeated key is refused before its value is looked at.
  void ReadKey(std::string_view key, std::string_view raw) {
    if (const auto seen = keys_.find(std::string(key)); seen != keys_.end()) {
      Fail("ключ " + Quote(key) + " уже задан в строке " + std::to_string(seen->second));
    }
    // Quotes and escapes are undone before any comparison, so a quoted "on" works like a bare one.
    const std::string value = Value(raw);
    for (const TextKey& text : kTextKeys) {
      if (key != text.key) continue;
      // Measured after the escapes are undone, in the units an edit box counts.
      if (Utf16Length(value) > kMaxTextLength) {
        Fail("текст " + Quote(key) + " длиннее " + std::to_string(kMaxTextLength) + " знаков");
      }
      layout_.controls.*text.text = value;
      // Only texts from the file are converted in ConvertSeparators; the start values are left as
      // they are.
      texts_given_.push_back(text.text);
      return Seen(key);
    }
    for (const SheetKey& sheet : kSheetKeys) {
      if (key != sheet.key) continue;
      if (Utf16Length(value) > kMaxTextLength) {
        Fail("текст " + Quote(key) + " длиннее " + std::to_string(kMaxTextLength) + " знаков");
      }
      layout_.sheet.*sheet.text = value;
      return Seen(key);
    }
    for (const SwitchKey& on : kSwitchKeys) {
      if (key != on.key) continue;
      if (value != kOn && value != kOff) {
        Fail("переключатель " + Quote(key) + ": ожидается on или off, а не " + Quote(value));
      }
      layout_.controls.*on.on = value == kOn;
      return Seen(key);
    }
    for (std::size_t i = 0; i < kColourKeys.size(); ++i) {
      if (key != kColourKeys[i]) continue;
      const auto colour = ParseColour(value);
      if (!colour) {
        Fail("цвет " + Quote(value) +
             " не годится: ожидается «красный зелёный синий» (каждый 0..255), имя цвета "
             "(clRed, clBtnFace, ...) или system 0..255");
      }
      // The position in kColourKeys is the index ColourAt expects, so both must keep the same
      // order.
      ColourAt(layout_.colours, i) = *colour;
      return Seen(key);
    }
    if (key == kCurveKey) {
      if (value != kStraight && value != kSmoothed) {
        Fail("кривизна линий: ожидается straight или smoothed, а не " + Quote(value));
      }
      layout_.controls.straight_lines = value == kStraight;
      return Seen(key);
    }
    if (key == kDecimalKey) {
      if (value != "," && value != ".") {
        Fail("десятичный знак: ожидается , или ., а не " + Quote(value));
      }
      // Only remembered here, since the texts it applies to may come later in the file.
      decimal_ = value[0];
      return Seen(key);
    }
    Fail("неизвестный ключ " + Quote(key));
  }

  // Called once the value has been accepted. Finish also uses the stored line to place a fault in
  // fa1.
  void Seen(std::string_view key) { keys_.emplace(std::string(key), line_); }

  // A value in double quotes with its escapes undone, or the bare text.
  std::string Value(std::string_view raw) const {
    // A bare text is taken literally, backslashes included.
    if (raw.empty() || raw.front() != '"') return std::string(raw);
    std::string value;
    std::size_t i = 1;
    for (; i < raw.size() && raw[i] != '"'; ++i) {
      if (raw[i] != '\\') {
        value += raw[i];
        continue;
      }
      // A backslash with nothing after it yields a zero character, which the default case refuses.
      const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
      ++i;
      switch (next) {
        case '\\':
        case '"':
          value += next;
          break;
        case 't':
          value += '\t';
          break;
        case 'n':
          value += '\n';
          break;
        case 'r':
          value += '\r';
          break;
        case 'x': {
          const int high = i + 1 < raw.size() ? HexDigit(raw[i + 1]) : -1;
          const int low = i + 2 < raw.size() ? HexDigit(raw[i + 2]) : -1;
          const int code = high < 0 || low < 0 ? -1 : high * 16 + low;
          // Only control characters may be written this way: \x1F gives 1 * 16 + 15 = 31 and is
          // taken, \x41 gives 65 and is refused.
          if (code < 0 || (code >= 0x20 && code != 0x7F)) {
            Fail("после \\x ожидаются две шестнадцатеричные цифры знака управления (00..1F, 7F)");
          }
          value += static_cast<char>(code);
          // i stands on the x; this moves it to the second digit, and the loop steps on from
          // there.
          i += 2;
          break;
        }
        default:
          Fail("неизвестная последовательность " + Quote(std::string("\\") + next) + " в кавычках");
      }
    }
    // i stands on the closing quote, which must be the last character: for "ab" that is 3 of 4.
    if (i + 1 != raw.size()) Fail("после закрывающей кавычки лишний текст");
    return value;
  }

  // Checks in order: number of words, whole numbers, grid, cross, repetition, value. The indexes
  // are used only after the range check, and the value waits in nodes_ until Finish has built the
  // grid.
  void ReadNode(std::string_view rest) {
    const std::vector<std::string_view> parts = Words(rest, 3);
    if (parts.size() != 3) Fail("ожидается «node РЯД СТОЛБЕЦ ПОТЕНЦИАЛ»");
    for (std::size_t i : {0u, 1u}) {
      if (!IsWholeNumber(parts[i])) {
        Fail(std::string(i == 0 ? "ряд " : "столбец ") + Quote(parts[i]) + " не целое число");
      }
    }
    const auto row = ParseInt(parts[0]);
    const auto col = ParseInt(parts[1]);
    const std::string node =
        "узел (ряд " + std::string(parts[0]) + ", столбец " + std::string(parts[1]) + ")";
    // A number too large for int has no value here and is reported as outside the grid.
    if (!row || !col || *row < 1 || *row > field::kRows || *col < 1 || *col > field::kColumns) {
      Fail(node + " вне сетки: ряды 1..10, столбцы 1..20");
    }
    if (!InCross(*row, *col)) Fail(node + " вне креста");
    // Lines are counted from 1, so 0 means that the node has not been given.
    int& seen = node_lines_[*row][*col];
    if (seen != 0) Fail(node + " уже задан в строке " + std::to_string(seen));
    seen = line_;
    nodes_[*row][*col] = NodeValue(parts[2], ", или free");
  }

  // Stores at once, unlike ReadNode, because no later step rebuilds the measurements. The point
  // number indexes the line table directly, but the values from 0.
  void ReadMeasured(std::string_view rest) {
    const std::vector<std::string_view> parts = Words(rest, 2);
    if (parts.size() != 2) Fail("ожидается «measured ТОЧКА ПОТЕНЦИАЛ»");
    const auto point = IsWholeNumber(parts[0]) ? ParseInt(parts[0]) : std::nullopt;
    if (!point || *point < 1 || *point > field::kMeasuringPoints) {
      Fail("номер точки " + Quote(parts[0]) + " не годится: точки 1..84");
    }
    int& seen = measured_lines_[*point];
    if (seen != 0) {
      Fail("потенциал точки " + std::to_string(*point) + " уже задан в строке " +
           std::to_string(seen));
    }
    seen = line_;
    // A measured point cannot be free; caught here, the word gets a message of its own.
    if (parts[1] == kFreeWord) Fail("измеренный потенциал " + Quote(parts[1]) + " не число");
    layout_.sheet.measured[*point - 1] = NodeValue(parts[1], "");
  }

  // Up to one more than `count` words, so that one too many is seen without reading a long line.
  static std::vector<std::string_view> Words(std::string_view rest, std::size_t count) {
    std::vector<std::string_view> parts;
    // With a count of 3 the loop stops at four words, enough for the caller to see that the number
    // is wrong.
    for (rest = Trim(rest); !rest.empty() && parts.size() <= count;) {
      const auto blank = rest.find_first_of(kBlanks);
      parts.push_back(rest.substr(0, blank));
      rest = blank == std::string_view::npos ? std::string_view() : Trim(rest.substr(blank));
    }
    return parts;
  }

  // `other` names what else the value may be.
  float NodeValue(std::string_view text, const std::string& other) const {
    // ReadMeasured passes an empty `other`, which switches the word off; ReadNode passes a hint
    // that also ends the message.
    if (text == kFreeWord && !other.empty()) return field::FreeNode;
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = platform::FromChars(text.data(), end, value);
    if (ec == std::errc::result_out_of_range) {
      Fail("потенциал " + Quote(text) + " вне диапазона Single");
    }
    // Leftover characters make the text no number: "12.5V" is refused, not cut to 12.5.
    if (ec != std::errc() || ptr != end) {
      Fail("потенциал " + Quote(text) + " не число: пишите с точкой, например 12.5" + other);
    }
    // A conversion may accept the words for NaN and infinity, and neither is a potential.
    if (std::isnan(value)) Fail("потенциал " + Quote(text) + " не число (NaN)");
    if (std::isinf(value)) Fail("потенциал " + Quote(text) + " бесконечен");
    return value;
  }

  // The separator the texts were typed with becomes the current one; without a decimal line
  // either mark counts as the separator.
  void ConvertSeparators() {
    const char current = platform::DecimalSeparator();
    for (std::string field::Controls::*text : texts_given_) {
      for (char& ch : layout_.controls.*text) {
        if (ch != ',' && ch != '.') continue;
        // No decimal line: both marks become the current separator.
        if (!decimal_) {
          ch = current;
        } else if (*decimal_ != current) {
          // Swaps the two marks instead of replacing one. With "." in the file and "," current,
          // "0.5" becomes "0,5", while a comma becomes a point and so does not turn into a
          // separator.
          ch = ch == ',' ? '.' : ',';
        }
      }
    }
  }

  Layout Finish() {
    // Has to run before the reset, which converts the text of fa1.
    ConvertSeparators();
    try {
      layout_.fixed = GridAfterReset(layout_.controls.bus_potential);
    } catch (const platform::Error&) {
      const auto key = keys_.find("fa1");
      // When the file gives no fa1, the fault has no line and is reported for the file as a whole.
      throw LayoutError(
          key == keys_.end() ? 0 : key->second,
          "потенциал fa1 " + Quote(layout_.controls.bus_potential) + " не помещается в Single");
    }
    for (int r = 1; r <= field::kRows; ++r) {
      for (int c = 1; c <= field::kColumns; ++c) {
        // Goes over the reset's result, so a node from the file wins. The line table decides,
        // because 0 in nodes_ may be a given value.
        if (node_lines_[r][c] != 0) layout_.fixed[r][c] = nodes_[r][c];
      }
    }
    layout_.comments_lost = std::move(comments_lost_);
    return layout_;
  }

  std::string_view file_;
  int line_ = 0;
  // 0 until the end line has been read.
  int end_line_ = 0;
  std::map<std::string, int> keys_;  // the line of each key
  std::vector<std::string field::Controls::*> texts_given_;
  // Empty when the file names no separator, which is treated differently from naming the current
  // one.
  std::optional<char> decimal_;
  // Indexed by row and column from 1, like the grid; holds the line that gave each node.
  std::array<std::array<int, field::kColumns + 1>, field::kRows + 2> node_lines_{};
  field::Grid nodes_{};
  std::array<int, field::kMeasuringPoints + 1> measured_lines_{};
  bool keyed_ = false;  // a line with more than a comment has been read
  // Lines kept as written until TakeHeading sorts them.
  std::vector<std::string> before_keys_;
  std::vector<std::string> comments_lost_;
  // Begins with the start values, so a key left out of the file keeps its default.
  Layout layout_ = StartLayout();

  static Layout StartLayout() {
    Layout start;
    start.controls = field::DefaultControls();
    field::SetStartColors(start.colours);
    return start;
  }
};

}  // namespace

LayoutError::LayoutError(int line, const std::string& problem)
    : platform::Error(line > 0 ? "строка " + std::to_string(line) + ": " + problem : problem),
      line_(line) {}

Layout ReadLayout(std::string_view file) {
  // Tested before any scanning, so an oversized file costs no work.
  if (file.size() > kMaxFileBytes) {
    throw LayoutError(0, "файл больше 1 МиБ (" + std::to_string(file.size()) + " байт)");
  }
  return Reader(file).Read();
}

}  // namespace fieldlab::layout
