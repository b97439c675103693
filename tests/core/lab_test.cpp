// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "field/domain.h"
#include "field/geometry.h"
#include "field/solver.h"
#include "field_fixtures.h"
#include "lab/cells.h"
#include "lab/marks.h"
#include "lab/paste.h"
#include "lab/table.h"
#include "platform/numbers.h"
#include "recording_canvas.h"
#include "report/report.h"

namespace fieldlab::lab {
namespace {

// Follows laboratory measurements from typed or pasted text to finished output: text becomes
// cells, a field state and the cells become a table, and the table feeds the summary, the CSV and
// the marks on a canvas. The decimal separator is global state that the produced texts follow, so
// the fixture sets a comma before each test and restores it afterwards. DeviationTest adds a flat
// field and a few measurements, giving its tests the same small table to check by hand.
class LabTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetDecimalSeparator(','); }
  void TearDown() override { platform::SetDecimalSeparator(','); }
};

// In the listed cases the typed text is kept unchanged, blanks included, and the cell has either a
// value or a problem, not both. Blanks alone give an empty cell with neither, and their text is
// dropped.
TEST_F(LabTest, CellsTakeEitherSeparatorAndMarkWhatIsNoMeasurement) {
  const struct {
    const char* text;
    std::optional<float> value;
    // Empty for a good cell. The range is checked at both ends: 1e39 is above the largest Single,
    // about 3.4e38, and 1e-60 would round to zero although it is not zero, so it is refused
    // instead of being taken as 0.
    const char* problem;
  } cases[] = {
      {"7,5", 7.5f, ""},         {"7.5", 7.5f, ""},         {" \t-0,25 ", -0.25f, ""},
      {"+3", 3.0f, ""},          {"1e3", 1000.0f, ""},      {",5", 0.5f, ""},
      {"1,5E-2", 0.015f, ""},    {"-0", -0.0f, ""},         {"abc", std::nullopt, "не число"},
      {"nan", std::nullopt, "не число"}, {"inf", std::nullopt, "не число"},
      {"1,2,3", std::nullopt, "не число"}, {"0x1p3", std::nullopt, "не число"},
      {"5e", std::nullopt, "не число"}, {"-", std::nullopt, "не число"},
      {"7 В", std::nullopt, "не число"}, {"1e39", std::nullopt, "вне диапазона Single"},
      {"1e-60", std::nullopt, "вне диапазона Single"},
  };
  for (const auto& c : cases) {
    const Cell cell = ReadCell(c.text);
    EXPECT_EQ(cell.text, c.text);
    EXPECT_EQ(cell.value, c.value) << c.text;
    EXPECT_EQ(cell.problem, c.problem) << c.text;
  }
  EXPECT_EQ(ReadCell("  "), Cell{});  // blanks alone: not measured
  // Minus zero equals zero under ==, so the comparison in the loop cannot see a lost sign.
  EXPECT_TRUE(std::signbit(*ReadCell("-0").value));
  EXPECT_EQ(CellOf(7.77f).text, "7,77");
  platform::SetDecimalSeparator('.');
  EXPECT_EQ(CellOf(-0.001f).text, "-0.001");
}

// Two columns can mean two things. They are point numbers and values when the first column counts
// up by one over several rows (9, 10), and plain values when it does not (1, 1 or 1, 3) or when
// there is a single row (5, 6).
TEST_F(LabTest, PastedBlocksFillFromTheRowOrAreRefusedWhole) {
  using Filled = std::vector<std::pair<int, std::string>>;  // point, text of its cell
  const struct {
    const char* name;
    std::string block;
    // The point where filling starts. Point numbers inside the block take precedence: the block
    // numbered 9 and 10 fills those points although this is 40.
    int first;
    Filled filled;
    const char* refusal;
  } cases[] = {
      {"a column", "1,5\n2\n3,25\n", 5, {{5, "1,5"}, {6, "2"}, {7, "3,25"}}, ""},
      {"rows with tabs, read line by line", "1\t2\n3\t4", 1,
       {{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}}, ""},
      {"Windows line ends", "6,1\r\n6,2\r\n", 83, {{83, "6,1"}, {84, "6,2"}}, ""},
      {"old Mac line ends", "1\r2", 10, {{10, "1"}, {11, "2"}}, ""},
      {"an empty field clears its point", "1\n\n3", 1, {{1, "1"}, {2, ""}, {3, "3"}}, ""},
      {"point numbers beside the values", "9\t7,5\n10\t 8 \n", 40, {{9, "7,5"}, {10, " 8 "}}, ""},
      {"two columns not counting up are values", "1\t2\n1\t4", 1,
       {{1, "1"}, {2, "2"}, {3, "1"}, {4, "4"}}, ""},
      {"one value", "12,5", 84, {{84, "12,5"}}, ""},
      {"one row of two whole numbers is two values", "5\t6", 1, {{1, "5"}, {2, "6"}}, ""},
      {"more lines than rows left", "1\n2\n3", 83, {},
       "во вставке больше строк, чем строк таблицы от точки 83 до 84 (2)"},
      {"more values than rows left", "1\t2\t3", 83, {},
       "строка 1 вставки: значения не помещаются: от точки 83 до 84 их помещается 2"},
      {"junk", "1\nабв\n3", 1, {}, "строка 2 вставки: «абв» не число"},
      {"a value beyond a Single", "1\n-4e38", 1, {}, "строка 2 вставки: «-4e38» вне диапазона Single"},
      {"rows of different lengths", "1\t2\n3", 1, {},
       "строка 2 вставки: 1 знач. через табуляцию, а в первой строке 2; ожидается столбец "
       "значений или строки с равным числом значений"},
      {"point numbers beyond the table", "84\t1\n85\t2", 1, {},
       "строка 2 вставки: номер точки 85 вне 1..84"},
      {"nothing", "", 1, {}, "в буфере обмена нет значений"},
  };
  for (const auto& c : cases) {
    if (*c.refusal != '\0') {
      try {
        // A refusal comes as an exception, so the caller gets no partly filled result even where,
        // as in the junk case, the first line was good.
        ReadPaste(c.block, c.first);
        ADD_FAILURE() << c.name << ": taken";
      } catch (const PasteError& error) {
        EXPECT_STREQ(error.what(), c.refusal) << c.name;
      }
      continue;
    }
    Filled filled;
    for (const auto& [point, cell] : ReadPaste(c.block, c.first)) {
      filled.emplace_back(point, cell.text);
      EXPECT_EQ(cell.problem, "") << c.name;
    }
    // Comparing vectors checks order and count too. A cleared point has to be listed with an empty
    // text, since a point left out would keep its old cell.
    EXPECT_EQ(filled, c.filled) << c.name;
  }
  // A clipboard of a million lines is refused without reading them one by one.
  EXPECT_THROW(ReadPaste(std::string(1'000'000, '\n'), 1), PasteError);
}

// The computed column is what potenc.txt holds for the same solve, point by point.
TEST_F(LabTest, ComputedValuesAreTheReportFilesForRandomElectrodes) {
  // A fixed seed makes failures repeatable. Standard libraries may draw different numbers from the
  // distributions, which does no harm: table and report are made from the same state.
  std::mt19937 random(20261225);
  for (int run = 0; run < 20; ++run) {
    field::State state = testing::SolvedField();
    std::uniform_int_distribution<int> row(2, 9), col(2, 19), volts(-50, 50);
    for (int k = 0; k < 6; ++k) {
      const int r = row(random), c = col(random);
      // Positions outside the interior are skipped and a repeated one is overwritten, so a run has
      // at most six electrodes. Quarters of a volt from -12.5 to 12.5 are exact in a Single.
      if (field::IsInterior(r, c)) state.FixedPotential[r][c] = static_cast<float>(volts(random)) / 4;
    }
    field::Controls controls = field::DefaultControls();
    // The field was solved before the electrodes were placed, so it is solved again for the table
    // and the report to show their effect.
    field::SolveField(state, controls);
    const Table table = MakeTable(state, Cells{});
    const std::string report = report::ReportText(state);
    for (int n = 1; n <= field::kMeasuringPoints; ++n) {
      // The closing bracket keeps point 1 from matching f(10).
      const std::string key = " f(" + std::to_string(n) + ")=";
      const std::size_t at = report.find(key) + key.size();
      std::string value = report.substr(at, report.find("    ", at) - at);
      value = value.substr(value.find_first_not_of(' '));
      // The report writes a period, while ComputedText follows the comma set by the fixture.
      std::replace(value.begin(), value.end(), '.', ',');
      EXPECT_EQ(ComputedText(table.rows[n - 1].computed), value) << "run " << run << ", point " << n;
      const field::NodeAt node = field::MeasuringPoint(n);
      EXPECT_EQ(field::PointNumber(node.row, node.col), n);
    }
  }
}

// A flat field of 6 V under fa 18, and four measurements about it.
class DeviationTest : public LabTest {
 protected:
  void SetUp() override {
    // Overriding replaces the base SetUp, so it is called here to set the comma that the expected
    // texts need.
    LabTest::SetUp();
    state_ = testing::FlatField(6);
    state_.Fa = 18;
    for (const auto& [point, text] :
         std::vector<std::pair<int, const char*>>{{1, "6,36"}, {2, "5,1"}, {3, "7"}, {4, "abc"}, {5, "6"}}) {
      // Points count from 1 and cells from 0. The text "abc" at point 4 gives a cell with a
      // problem and no value.
      cells_[point - 1] = ReadCell(text);
    }
  }
  field::State state_;
  Cells cells_;
};

TEST_F(DeviationTest, DeviationsInVoltsAndPercentOfFaWithTheirGrades) {
  const Table table = MakeTable(state_, cells_);
  const struct {
    int point;
    // Measured minus computed in double, to the last digit: the Single nearest 6.36 is
    // 6.3600001335..., less 6.
    double deviation;
    const char* volts;
    const char* percent;
    // The limits of 2 and 5 % belong to the better grade and are applied to the rounded figure:
    // point 2 is about -5.0000005 % off, counts as 5.0 and stays Fair, while 5.6 is Far.
    Grade grade;
  } rows[] = {
      // The Single nearest 6,36 lies a little above it: 2,0000007 %, shown and graded as 2,0.
      {1, 0.360000133514404296875, "+0,36", "+2,0", Grade::Close},
      {2, -0.900000095367431640625, "-0,90", "-5,0", Grade::Fair},
      {3, 1, "+1,00", "+5,6", Grade::Far},
      {5, 0, "0,00", "0,0", Grade::Close},
  };
  for (const auto& r : rows) {
    const Row& row = table.rows[r.point - 1];
    ASSERT_TRUE(row.deviation) << r.point;
    EXPECT_EQ(*row.deviation, r.deviation) << r.point;
    // An exact comparison, so the order matters: multiplying by 100 before dividing by 18 could
    // round differently.
    EXPECT_EQ(*row.percent, r.deviation / 18 * 100) << r.point;
    EXPECT_EQ(DeviationText(*row.deviation), r.volts) << r.point;
    EXPECT_EQ(PercentText(*row.percent), r.percent) << r.point;
    EXPECT_EQ(row.grade, r.grade) << r.point;
  }
  EXPECT_FALSE(table.rows[3].measured);  // the bad cell is left out
  EXPECT_FALSE(table.rows[3].grade);
  EXPECT_EQ(table.measured, 4);
  // The mean of the absolute deviations is (0.36 + 0.90 + 1 + 0) / 4 = 0.565 V, shown as 0,57;
  // over 18 V that is 3.1 %.
  EXPECT_EQ(SummaryText(table),
            "измерено точек: 4 из 84; наибольшее отклонение 1,00 В (5,6 % fa) в точке 3; "
            "среднее по модулю 0,57 В (3,1 % fa)");
  EXPECT_EQ(SummaryText(MakeTable(state_, Cells{})),
            "измерений нет: впишите измеренные потенциалы в таблицу");

  // Without fa there is no percentage; only a point that agrees exactly is close.
  state_.Fa = 0;
  const Table no_fa = MakeTable(state_, cells_);
  EXPECT_FALSE(no_fa.rows[0].percent);
  EXPECT_EQ(no_fa.rows[0].grade, Grade::Far);
  EXPECT_EQ(no_fa.rows[4].grade, Grade::Close);
  EXPECT_EQ(SummaryText(no_fa),
            "измерено точек: 4 из 84; наибольшее отклонение 1,00 В в точке 3; среднее по модулю "
            "0,57 В");
}

TEST_F(DeviationTest, CsvForSpreadsheetsOfEitherSeparator) {
  const Table table = MakeTable(state_, cells_);
  // A UTF-8 byte order mark lets spreadsheets recognise the encoding, and semicolons between
  // fields leave the comma free for decimals.
  const std::string header =
      "\xEF\xBB\xBFТочка;Расчёт, В;Измерено, В;Отклонение, В;Отклонение, % fa\r\n";
  // Measured values appear as 5,1 and 7, without padding to the two decimals of the computed
  // column. Point 4 keeps its row with empty fields.
  std::string comma = header +
                      "1;6,00;6,36;+0,36;+2,0\r\n2;6,00;5,1;-0,90;-5,0\r\n3;6,00;7;+1,00;+5,6\r\n"
                      "4;6,00;;;\r\n5;6,00;6;0,00;0,0\r\n";
  for (int n = 6; n <= 84; ++n) comma += std::to_string(n) + ";6,00;;;\r\n";
  EXPECT_EQ(TableCsv(table, ','), comma);
  const std::string period = TableCsv(table, '.');
  // The header holds no number, so its length is the same for both separators; the 23 characters
  // are the first data row up to its CR.
  EXPECT_EQ(period.substr(header.size(), 23), "1;6.00;6.36;+0.36;+2.0\r");
}

TEST_F(DeviationTest, MarksStandAtTheMeasuredPointsAndLeaveTheCanvasAsItWas) {
  testing::RecordingCanvas canvas;
  // Distinctive settings come first, so that an attribute DrawMarks changes and does not put back
  // shows up in the comparison.
  canvas.SetPenColor(platform::Rgb(1, 2, 3));
  canvas.SetPenWidth(3);
  canvas.SetBrushColor(platform::Rgb(4, 5, 6));
  canvas.SetFontName("Arial");
  canvas.SetFontSize(7);
  canvas.SetFontColor(platform::Rgb(7, 8, 9));
  canvas.MoveTo(123, 234);
  const platform::CanvasState before = canvas.State();
  field::Colours colours;
  field::SetStartColors(colours);
  DrawMarks(canvas, MakeTable(state_, cells_), colours);
  EXPECT_EQ(canvas.State(), before);

  const auto ellipses = canvas.OfKind(testing::Op::Kind::Ellipse);
  ASSERT_EQ(ellipses.size(), 4u + 3u);  // four measured points, three in the legend
  const struct {
    int point;
    Grade grade;
  } marks[] = {{1, Grade::Close}, {2, Grade::Fair}, {3, Grade::Far}, {5, Grade::Close}};
  // Relies on the measured points being drawn in point order and before the legend; point 4 has no
  // value and so no mark.
  for (std::size_t i = 0; i < 4; ++i) {
    const field::NodeAt node = field::MeasuringPoint(marks[i].point);
    const int x = field::NodeX(node.col), y = field::NodeY(node.row);
    // The box reaches one pixel further right and down. With those edges left out, as in GDI, the
    // dot covers x - 4 to x + 4 and is centred on the node.
    EXPECT_EQ(ellipses[i].x1, x - 4);
    EXPECT_EQ(ellipses[i].y1, y - 4);
    EXPECT_EQ(ellipses[i].x2, x + 5);
    EXPECT_EQ(ellipses[i].y2, y + 5);
    EXPECT_EQ(ellipses[i].state.brush, GradeColour(marks[i].grade));
    EXPECT_EQ(ellipses[i].state.pen.color, platform::clBlack);
  }
  std::vector<std::string> legend;
  for (const auto& op : canvas.OfKind(testing::Op::Kind::TextOut)) legend.push_back(op.text);
  EXPECT_EQ(legend, (std::vector<std::string>{"измерения:", "до 2 % fa", "до 5 % fa", "больше 5 % fa"}));
}

}  // namespace
}  // namespace fieldlab::lab
