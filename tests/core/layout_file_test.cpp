// SPDX-License-Identifier: MIT
#include "layout/layout_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "field/controls.h"
#include "layout_fixtures.h"
#include "picture/colour_scheme.h"
#include "platform/numbers.h"

namespace fieldlab::layout {
namespace {

// Checks the text format of saved layouts: the exact bytes written, files read back, files written
// by hand, and the messages of refused ones. WriteLayout turns a layout into text and ReadLayout
// turns it back, throwing a LayoutError that names the line at fault. Fixed nodes are stored as
// differences from GridAfterReset for the bus text, so expected layouts start from that same grid.
// Reading adapts the field texts to the global decimal separator, which the fixture therefore sets
// to a comma before each test and restores after it.
class LayoutFileTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetDecimalSeparator(','); }
  void TearDown() override { platform::SetDecimalSeparator(','); }
};

// The window right after start-up.
Layout StartLayout() {
  Layout layout;
  layout.controls = field::DefaultControls();
  field::SetStartColors(layout.colours);
  // The grid is derived from the bus text once and does not follow later changes: a test that
  // changes bus_potential to another number has to build the grid again.
  layout.fixed = GridAfterReset(layout.controls.bus_potential);
  return layout;
}

TEST_F(LayoutFileTest, WritesTheDocumentedFormat) {
  Layout layout = StartLayout();
  layout.controls.equipotentials = true;
  layout.controls.straight_lines = false;
  // Written in decimal as red, green, blue: 0x12, 0xAB, 0xEF become 18 171 239.
  layout.colours.FrameColor = platform::Rgb(0x12, 0xAB, 0xEF);
  layout.colours.GuideColor = platform::SystemColor(21);
  // Only nodes that differ from the reset grid get a line, ordered by row and then by column. The
  // five changed here give five node lines, and the untouched bus nodes give none.
  layout.fixed[5][3] = layout.fixed[5][4] = 7;
  // Written as 0.1, the short decimal that reads back to the same Single, not the longer expansion
  // of its stored value.
  layout.fixed[6][8] = 0.1f;
  // The sign of zero is kept in the file as -0, so that reading back is exact to the bit.
  layout.fixed[6][9] = -0.0f;
  layout.fixed[10][10] = field::FreeNode;  // a bus node freed with Ctrl
  // The quote, the backslash and the tab get short escapes and the control byte gets a hexadecimal
  // one. The # needs none, since inside quotes it starts no comment.
  layout.controls.line_count = "a\"b\\c\t#\x01";
  EXPECT_EQ(WriteLayout(layout),
            "fieldlab-layout 1\n"
            "# Схема поля fieldlab. Строки «ключ = значение», «node РЯД СТОЛБЕЦ ПОТЕНЦИАЛ»\n"
            "# и «end» в конце; после # до конца строки идёт комментарий.\n"
            "\n"
            "# Тексты полей окна, как их набрали; decimal: десятичный знак, с которым набраны.\n"
            "fa1 = \"18\"  # потенциал fa\n"
            "e1 = \"0,01\"  # точность e\n"
            "ed = \"a\\\"b\\\\c\\t#\\x01\"  # кол-во линий\n"
            "decimal = ,\n"
            "\n"
            "# Переключатели: on или off.\n"
            "cct = on  # № точек\n"
            "cc1 = off  # значения\n"
            "ccn = off  # направляющие сил. линий\n"
            "ccs = off  # прибл. силовые линии\n"
            "ccm = off  # миллиметровка\n"
            "cc = on  # эквипотен линии\n"
            "curve = smoothed  # кривизна линий: straight (прямые) или smoothed (сглажена)\n"
            "\n"
            "# Цвета: красный, зелёный, синий (0..255), имя (clBtnFace, clRed, ...) или system N.\n"
            "EquipotentialColor = 255 255 0\n"
            "GridTextColor = 0 0 0\n"
            "FrameColor = 18 171 239\n"
            "BackgroundColor = clBtnFace\n"
            "GuideColor = system 21\n"
            "LevelColor1 = 205 0 0\n"
            "LevelColor2 = 255 255 255\n"
            "LevelColor3 = 0 0 255\n"
            "LevelColor4 = 255 255 0\n"
            "LevelColor5 = 0 255 0\n"
            "\n"
            "# Узлы, закреплённые не так, как после «Новый» при этом fa1: ряд (1 внизу .. 10),\n"
            "# столбец (1 слева .. 20), потенциал с точкой или free (узел свободен).\n"
            "node 5 3 7\n"
            "node 5 4 7\n"
            "node 6 8 0.1\n"
            "node 6 9 -0\n"
            "node 10 10 free\n"
            "end\n");
}

TEST_F(LayoutFileTest, RandomLayoutsReadBackBitForBit) {
  for (char separator : {',', '.'}) {
    platform::SetDecimalSeparator(separator);
    // Seeded with the separator's character code, so each separator gets its own sequence, the
    // same on every run.
    std::mt19937 random(separator);
    for (int i = 0; i < 400; ++i) {
      const Layout layout = testing::RandomLayout(random);
      const std::string file = WriteLayout(layout);
      Layout read;
      // The layout is declared before the macro because the macro puts its statement in a block of
      // its own. A failure ends the test at once and prints the file that caused it.
      ASSERT_NO_THROW(read = ReadLayout(file)) << file;
      ASSERT_TRUE(SameLayout(read, layout)) << file;
      // Writing again must give the same bytes, so opening and saving a file changes nothing in
      // it.
      EXPECT_EQ(WriteLayout(read), file);
    }
  }
}

TEST_F(LayoutFileTest, TheFullestLayoutReadsBack) {
  const Layout layout = testing::FullestLayout();
  EXPECT_TRUE(SameLayout(ReadLayout(WriteLayout(layout)), layout));
}

// A file written under one decimal separator and opened under the other: the texts take the
// separator in force, so they parse to the same numbers and the buses come out the same.
TEST_F(LayoutFileTest, TextsFollowTheSeparatorInForce) {
  Layout layout = StartLayout();
  layout.controls.bus_potential = "12,5";
  layout.controls.accuracy = "0,001";
  layout.controls.line_count = "1.5";  // not a number under a comma; stays none under a period
  // Built again from the new bus text before the single node is set, since the assignment replaces
  // the whole grid.
  layout.fixed = GridAfterReset(layout.controls.bus_potential);
  layout.fixed[5][8] = 3;
  const std::string file = WriteLayout(layout);

  platform::SetDecimalSeparator('.');
  const Layout read = ReadLayout(file);
  EXPECT_EQ(read.controls.bus_potential, "12.5");
  EXPECT_EQ(read.controls.accuracy, "0.001");
  // Both marks trade places. If only commas were turned, 1.5 would stay as it is and become a
  // number under the period.
  EXPECT_EQ(read.controls.line_count, "1,5");
  EXPECT_TRUE(SameGrid(read.fixed, layout.fixed));
}

// Each case lists only its changes to the start layout, so a key absent from the file must leave
// the start value in place.
TEST_F(LayoutFileTest, FilesWrittenByHandOpen) {
  const struct {
    const char* name;
    std::string file;
    std::function<void(Layout&)> expected;  // applied to the start layout
  } cases[] = {
      {"header and end alone", "fieldlab-layout 1\nend\n", [](Layout&) {}},
      {"no line break after end", "fieldlab-layout 1\nend", [](Layout&) {}},
      {"a teacher's file",
       "\xEF\xBB\xBF"
       "fieldlab-layout 1   # лаба 3\r\n"
       "# вариант 7\r\n"
       "\r\n"
       "  fa1 = 20      # вольт\r\n"
       "e1 = 0.001\r\n"
       "ed=7\r\n"
       "cc = on\r\n"
       "curve = smoothed\r\n"
       "FrameColor = clRed\r\n"
       "GuideColor = 255 0 255\r\n"
       "node 5 8 12.5\r\n"
       "node\t6\t8\t1.25e1  # тот же электрод\r\n"
       "node 10 6 free\r\n"
       "node 1 15 -1\r\n"
       "node 10 10 20\r\n"
       "node 5 20 3\r\n"
       "end\r\n"
       "\r\n"
       "# после end только комментарии\r\n",
       [](Layout& l) {
         // Only the whole comment line is kept as heading, with its # sign; the comment behind the
         // header on the first line is not part of it.
         l.sheet.heading = {"# вариант 7"};
         l.controls.bus_potential = "20";
         l.controls.accuracy = "0,001";  // either mark is the separator without a decimal line
         l.controls.line_count = "7";
         l.controls.equipotentials = true;
         l.controls.straight_lines = false;
         l.colours.FrameColor = platform::clRed;
         l.colours.GuideColor = platform::clFuchsia;
         // The grid for the new bus text comes first and the node lines go on top; in the other
         // order it would wipe them out.
         l.fixed = GridAfterReset("20");
         // The file gives one of these as 12.5 and the other as 1.25e1, the same value.
         l.fixed[5][8] = l.fixed[6][8] = 12.5f;
         // One bus node is freed with the word free and the other with -1, and both read as
         // FreeNode. The line for node (10, 10) repeats the bus value of 20 and so changes
         // nothing.
         l.fixed[10][6] = l.fixed[1][15] = field::FreeNode;
         l.fixed[5][20] = 3;  // the right end of the arm is part of the cross
       }},
      {"quoted texts keep their blanks and escapes",
       "fieldlab-layout 1\n"
       "fa1 = \" 18 \"\n"
       "e1 = \"#1\\\\2\\\"\"   # a comment after the quotes\n"
       "ed = \"\\t\\x7F\"\n"
       "end\n",
       [](Layout& l) {
         // Quotes keep the blanks, which do not alter the number: the grid for 18 still holds, so
         // none is built here.
         l.controls.bus_potential = " 18 ";
         l.controls.accuracy = "#1\\2\"";
         l.controls.line_count = "\t\x7F";
       }},
      {"a decimal line turns the other separator",
       "fieldlab-layout 1\ndecimal = .\nfa1 = 2.5\ne1 = 0,1\nend\n",
       [](Layout& l) {
         // With a period declared as the decimal mark, 2.5 takes the comma in force. The comma of
         // 0,1 was no decimal mark in that file, so it becomes a period and the text stays no
         // number.
         l.controls.bus_potential = "2,5";
         l.controls.accuracy = "0.1";
         l.fixed = GridAfterReset("2,5");
       }},
      {"a bus text that is no number leaves the grid as the reset does",
       "fieldlab-layout 1\nfa1 = abc\nnode 5 8 1\nend\n",
       [](Layout& l) {
         l.controls.bus_potential = "abc";
         l.fixed = GridAfterReset("abc");
         l.fixed[5][8] = 1;
       }},
      {"a teacher's variant: a comment, texts, a switch, the curve, a colour and nodes",
       "fieldlab-layout 1\n"
       "# Лабораторная 3, вариант 7\n"
       "fa1 = 20\n"
       "e1 = 0,001\n"
       "cc = on                  # эквипотенциальные линии\n"
       "curve = smoothed\n"
       "FrameColor = 0 128 0\n"
       "node 5 3 7               # ряд 5, столбцы 3 и 4: электрод под 7 В\n"
       "node 5 4 7\n"
       "node 10 10 free          # узел верхней шины отсоединён\n"
       "end\n",
       [](Layout& l) {
         l.sheet.heading = {"# Лабораторная 3, вариант 7"};
         l.controls.bus_potential = "20";
         l.controls.accuracy = "0,001";
         l.controls.equipotentials = true;
         l.controls.straight_lines = false;
         l.colours.FrameColor = platform::clGreen;
         l.fixed = GridAfterReset("20");
         l.fixed[5][3] = l.fixed[5][4] = 7;
         l.fixed[10][10] = field::FreeNode;
       }},
      {"line ends of every kind: CR alone, CR LF and LF",
       "fieldlab-layout 1\rfa1 = 20\r\ncc = on\nnode 5 3 7\rend\r",
       [](Layout& l) {
         // CR LF counts as one line break, and a CR alone ends a line as well.
         l.controls.bus_potential = "20";
         l.controls.equipotentials = true;
         l.fixed = GridAfterReset("20");
         l.fixed[5][3] = 7;
       }},
      {"colours by name and system index",
       "fieldlab-layout 1\nBackgroundColor = clWhite\nGridTextColor = system 8\n"
       "LevelColor5 = clBtnFace\nend\n",
       [](Layout& l) {
         l.colours.BackgroundColor = platform::clWhite;
         // Index 8 is the window text colour of the system, so the index and the name give the
         // same value.
         l.colours.GridTextColor = platform::clWindowText;
         // The keys number the level colours from 1 and the array from 0.
         l.colours.LevelColors[4] = platform::clBtnFace;
       }},
  };
  for (const auto& c : cases) {
    Layout expected = StartLayout();
    c.expected(expected);
    Layout read;
    ASSERT_NO_THROW(read = ReadLayout(c.file)) << c.name;
    EXPECT_TRUE(SameLayout(read, expected)) << c.name;
  }
}

// A message quotes at most 60 characters of the bad text, cut between characters, so that a
// file of one huge line still makes a message that fits a box.
TEST_F(LayoutFileTest, SheetsReadBackBitForBit) {
  for (char separator : {',', '.'}) {
    platform::SetDecimalSeparator(separator);
    // Gives 45 or 47, apart from the 44 and 46 that seed the random layouts.
    std::mt19937 random(separator + 1);
    for (int i = 0; i < 300; ++i) {
      // Everything but the sheet keeps its start value, so a failure here points to the sheet.
      Layout layout = StartLayout();
      layout.sheet = testing::RandomSheet(random);
      const std::string file = WriteLayout(layout);
      Layout read;
      ASSERT_NO_THROW(read = ReadLayout(file)) << file;
      ASSERT_TRUE(SameLayout(read, layout)) << file;
      // The file is full of comments that the writer adds itself; the reader must recognise them
      // and not report them as lost.
      EXPECT_TRUE(read.comments_lost.empty()) << file;
      EXPECT_EQ(WriteLayout(read), file);
    }
  }
}

TEST_F(LayoutFileTest, WritesTheSheetWhereItHasOne) {
  Layout layout = StartLayout();
  // Heading lines are kept as typed, with the # sign, leading blanks and the empty line between
  // them.
  layout.sheet.heading = {"# Лабораторная 3", "", "  # вариант 7"};
  layout.sheet.student = "Иванов И.";
  layout.sheet.variant = "7";
  layout.sheet.task = "Найти \"поле\"\nи сравнить";
  // Index 0 is point 1 and index 83 is point 84. Points without a measurement get no line.
  layout.sheet.measured[0] = 6.36f;
  layout.sheet.measured[83] = -0.0f;
  const std::string file = WriteLayout(layout);
  const std::string head = "fieldlab-layout 1\n# Лабораторная 3\n\n  # вариант 7\n\n# Схема поля";
  EXPECT_EQ(file.substr(0, head.size()), head);
  // The group was left empty and gets no line. The line break inside the task is written as an
  // escape, so each key stays on one line.
  EXPECT_NE(file.find("\n\n# Лист отчёта: задание, студент, группа, вариант.\n"
                      "task = \"Найти \\\"поле\\\"\\nи сравнить\"  # задание\n"
                      "student = \"Иванов И.\"  # студент\n"
                      "variant = \"7\"  # вариант\n\n# Узлы"),
            std::string::npos)
      << file;
  // Compared at the very end of the file, so nothing may stand between the last measurement and
  // the closing end.
  const std::string tail =
      "\n# Измеренные потенциалы: номер точки (1..84) и потенциал с точкой.\n"
      "measured 1 6.36\nmeasured 84 -0\nend\n";
  EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
  EXPECT_EQ(TaskText(layout.sheet), "Найти \"поле\"\nи сравнить");
  layout.sheet.task.clear();
  // With no task of its own the sheet falls back on the heading, without the # signs and the
  // blanks around them but with the empty line kept.
  EXPECT_EQ(TaskText(layout.sheet), "Лабораторная 3\n\nвариант 7");
}

// What the program wrote before it knew of sheets reads as no sheet and saves as it was; a
// teacher's comment lines before the first key are the heading, kept by every save, while
// other comments of a hand-written file are named as lost.
TEST_F(LayoutFileTest, HeadingIsKeptAndOtherCommentsAreNamed) {
  const std::string old = WriteLayout(StartLayout());
  const Layout plain = ReadLayout(old);
  EXPECT_TRUE(plain.sheet.heading.empty());
  EXPECT_TRUE(plain.comments_lost.empty());
  EXPECT_EQ(WriteLayout(plain), old);

  const Layout teachers = ReadLayout(
      "fieldlab-layout 1\n"
      "\n"
      "# Лабораторная 3, вариант 7\n"
      "#   снять 84 точки\n"
      "\n"
      "fa1 = 20\n"
      "cc = on                  # эквипотенциальные линии\n"
      "# электроды:\n"
      "node 5 3 7\n"
      "end\n"
      "# конец\n");
  // Empty lines around the heading are dropped, while the blanks after the # are kept.
  EXPECT_EQ(teachers.sheet.heading,
            (std::vector<std::string>{"# Лабораторная 3, вариант 7", "#   снять 84 точки"}));
  // Named in file order: a comment behind a value, one between keys and one after end.
  EXPECT_EQ(teachers.comments_lost,
            (std::vector<std::string>{"# эквипотенциальные линии", "# электроды:", "# конец"}));
  const std::string saved = WriteLayout(teachers);
  const std::string head = "fieldlab-layout 1\n# Лабораторная 3, вариант 7\n#   снять 84 точки\n\n# Схема";
  EXPECT_EQ(saved.substr(0, head.size()), head);
  // The first save has already dropped the other comments, so reading it again finds nothing to
  // lose and a second save gives the same bytes.
  const Layout again = ReadLayout(saved);
  EXPECT_EQ(again.sheet.heading, teachers.sheet.heading);
  EXPECT_TRUE(again.comments_lost.empty());
  EXPECT_EQ(WriteLayout(again), saved);
}

TEST_F(LayoutFileTest, BadMeasuredLinesAreRefusedWithTheirLine) {
  const struct {
    const char* lines;
    // A repeated point is reported at its second line, with the first named as well. The node case
    // shows that free is offered only where a node can be freed; a measurement refuses it.
    const char* message;
  } cases[] = {
      {"measured 0 1\n", "строка 2: номер точки «0» не годится: точки 1..84"},
      {"measured 85 1\n", "строка 2: номер точки «85» не годится: точки 1..84"},
      {"measured x 1\n", "строка 2: номер точки «x» не годится: точки 1..84"},
      {"measured 3 1\nmeasured 3 2\n", "строка 3: потенциал точки 3 уже задан в строке 2"},
      {"measured 3\n", "строка 2: ожидается «measured ТОЧКА ПОТЕНЦИАЛ»"},
      {"measured 3 1 2\n", "строка 2: ожидается «measured ТОЧКА ПОТЕНЦИАЛ»"},
      {"measured 3 7,5\n", "строка 2: потенциал «7,5» не число: пишите с точкой, например 12.5"},
      {"measured 3 free\n", "строка 2: измеренный потенциал «free» не число"},
      {"measured 3 nan\n", "строка 2: потенциал «nan» не число (NaN)"},
      {"measured 3 1e39\n", "строка 2: потенциал «1e39» вне диапазона Single"},
      {"node 5 3 x\n", "строка 2: потенциал «x» не число: пишите с точкой, например 12.5, или free"},
  };
  for (const auto& c : cases) {
    try {
      ReadLayout(std::string("fieldlab-layout 1\n") + c.lines + "end\n");
      ADD_FAILURE() << c.lines;
    } catch (const LayoutError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST_F(LayoutFileTest, BadTextsAreQuotedShort) {
  // The rest of the file takes 27 bytes, which leaves it 13 below the limit: it is refused for its
  // key and not for its size.
  const std::string key(kMaxFileBytes - 40, 'k');
  const struct {
    const char* name;
    std::string file;
    // The limit counts characters, not bytes. In the Cyrillic case 58 + 3 characters are cut after
    // the second Ж; as each Ж takes two bytes, a limit of 60 bytes would have kept only one.
    std::string message;
  } cases[] = {
      {"a key of a megabyte", "fieldlab-layout 1\n" + key + " = 1\nend\n",
       "строка 2: неизвестный ключ «" + std::string(60, 'k') + "…»"},
      {"a short key whole", "fieldlab-layout 1\nabc = 1\nend\n",
       "строка 2: неизвестный ключ «abc»"},
      {"sixty characters whole", "fieldlab-layout 1\ncc = " + std::string(60, 'y') + "\nend\n",
       "строка 2: переключатель «cc»: ожидается on или off, а не «" + std::string(60, 'y') + "»"},
      {"Cyrillic cut between characters",
       "fieldlab-layout 1\ncurve = " + std::string(58, 'x') + "ЖЖЖ\nend\n",
       "строка 2: кривизна линий: ожидается straight или smoothed, а не «" + std::string(58, 'x') +
           "ЖЖ…»"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadLayout(c.file);
      ADD_FAILURE() << "no error";
    } catch (const LayoutError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace fieldlab::layout
