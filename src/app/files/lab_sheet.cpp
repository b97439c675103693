// SPDX-License-Identifier: MIT
#include "files/lab_sheet.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPaintDevice>
#include <QPdfWriter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <string>

#include "files/picture_files.h"
#include "lab/marks.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "toolkit/fonts.h"
#include "toolkit/qt_canvas.h"
#include "toolkit/texts.h"
#include "toolkit/vector_canvas.h"

namespace fieldlab::app {

namespace {

// The page in millimetres: A4 in landscape with margins any printer can print.
constexpr double kPageWidth = 297;
// Positions on the sheet are measured from the paper's corner, not from a margin: the content runs
// from 10 to 287 mm across, 277 mm in all.
constexpr double kLeft = 10;
constexpr double kRight = kPageWidth - 10;
constexpr double kTop = 8;
// Between the board and the heading, and between the board and the table.
constexpr double kGap = 5;
// Four groups of 21 rows under the board, a header line above each.
constexpr int kGroups = 4;
// The division must come out even, as 84 / 4 = 21 does: PaintTable prints kGroups * kRowsPerGroup
// rows, and a remainder would drop the last points silently.
constexpr int kRowsPerGroup = field::kMeasuringPoints / kGroups;
constexpr double kGroupGap = 4;
// A group takes 22 of these, a header line and 21 rows: 77 mm in all.
constexpr double kRowPitch = 3.5;
// A grade's square, in the table and in the legend.
constexpr double kSquare = kRowPitch * 0.6;
// Lies to the right of each column's text, so the last one parts the percentages from the grade's
// square.
constexpr double kColumnGap = 2;
// The last line of the sheet stays above this.
constexpr double kBottom = 203;

constexpr double kTitlePoints = 12;
constexpr double kHeadingPoints = 9;
constexpr double kTablePoints = 8;

// A name made of blanks alone counts as empty, since the text is trimmed before the test.
QString Blank(const std::string& text) {
  const QString value = QString::fromStdString(text).trimmed();
  // A line to write on by hand.
  return value.isEmpty() ? QString(16, QLatin1Char('_')) : value;
}

// The substitutions are installed before the font is made, so that they can apply when it is
// resolved. The size is in points, which Qt scales by the device's resolution: 12 points are 12/72
// of an inch, about 4.2 mm, on paper of whatever resolution.
QFont SheetFont(double points, bool bold = false) {
  InstallFontSubstitutions();
  QFont font(Text(platform::kPointNumberFontName));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// Millimetres on the painter's device.
class Paper {
 public:
  // The painter must already be active, because its device's resolution is read here once. The
  // horizontal resolution gives the factor for both axes: at 1200 dpi a millimetre is 1200 / 25.4
  // = 47.2 device units. The painter is held by reference and must outlive this object.
  explicit Paper(QPainter& painter)
      : painter_(painter), unit_(painter.device()->logicalDpiX() / 25.4) {}

  // Font metrics come in device units, so the painting functions divide them by paper(1) to get
  // back to millimetres.
  double operator()(double mm) const { return mm * unit_; }
  QPointF At(double x, double y) const { return QPointF(x * unit_, y * unit_); }
  QRectF Box(double x, double y, double width, double height) const {
    return QRectF(At(x, y), QSizeF(width * unit_, height * unit_));
  }
  QPaintDevice* Device() const { return painter_.device(); }
  // Measured for the painter's own device: widths taken for the screen need not match the text as
  // printed.
  QFontMetricsF Metrics(const QFont& font) const { return QFontMetricsF(font, painter_.device()); }
  double Width(const QFont& font, const QString& text) const {
    return Metrics(font).horizontalAdvance(text) / unit_;
  }
  // Text whose baseline starts at (x, y).
  void Write(const QFont& font, double x, double y, const QString& text) const {
    // The font stays set on the painter afterwards; the colour is that of the pen the caller has
    // chosen.
    painter_.setFont(font);
    painter_.drawText(At(x, y), text);
  }
  void WriteRight(const QFont& font, double right, double y, const QString& text) const {
    Write(font, right - Width(font, text), y, text);
  }

 private:
  QPainter& painter_;
  double unit_;
};

// The lines of a text broken at blanks to the width; its own line breaks kept.
QStringList Wrapped(const QString& text, const QFont& font, const Paper& paper, double width) {
  QStringList lines;
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    if (paragraph.isEmpty()) {
      // A blank line between paragraphs stays a line of its own.
      lines << QString();
      continue;
    }
    QTextLayout layout(paragraph, font, paper.Device());
    QTextOption option;
    // Breaks between words where possible, and inside a word that is longer than the whole line,
    // which would otherwise run past the margin.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The width has to be set before the line's range is read: it decides how many characters
      // the line takes and where the next one starts.
      line.setLineWidth(paper(width));
      // Trimming drops the blank at which the line was broken, and with it the indentation of a
      // paragraph.
      lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
  }
  return lines;
}

// The painter's world transform takes the window's pixels to a third of a millimetre each.
void PaintBoard(QPainter& painter, const Paper& paper, const QPicture& board) {
  const QRect view = BoardRect(kSheetClientArea);
  const QRectF target = paper.Box(kLeft, kTop, view.width() * kSheetMillimetresPerPixel,
                                  view.height() * kSheetMillimetresPerPixel);
  // The clip, shift and scale below must not reach the heading and the table, which are drawn
  // later with the same painter in plain device units.
  painter.save();
  // Marks that run off the board stay off the paper, as off the window's band.
  painter.setClipRect(target);
  painter.translate(target.topLeft());
  // A picture plays itself scaled from its own resolution to the device's; the paper's scale
  // is set here alone.
  const double kx = double(painter.device()->logicalDpiX()) / board.logicalDpiX();
  const double ky = double(painter.device()->logicalDpiY()) / board.logicalDpiY();
  // The picture's own scaling by kx is divided out beforehand. With a picture of 96 dpi on a
  // device of 1200, kx = 12.5; a pixel should take 15.75 units (a third of a millimetre), so the
  // painter scales by 1.26 and the playback by 12.5 again.
  painter.scale(paper(kSheetMillimetresPerPixel) / kx, paper(kSheetMillimetresPerPixel) / ky);
  // Brings the board's corner to the target's corner. This shift is not scaled by the playback,
  // hence the factors kx and ky that turn the window's pixels into its units.
  painter.translate(-view.left() * kx, -view.top() * ky);
  painter.drawPicture(0, 0, board);
  painter.restore();
}

// Works down the space to the right of the board with y as the next baseline in millimetres:
// title, heading lines, then as much of the task as ends above the board's lower edge, so that the
// table below is not overprinted.
void PaintHeading(QPainter& painter, const Paper& paper, const LabSheet& sheet, double left) {
  const double width = kRight - left;
  const double bottom = kTop + BoardRect(kSheetClientArea).height() * kSheetMillimetresPerPixel;
  painter.setPen(Qt::black);
  const QFont title = SheetFont(kTitlePoints, true);
  // Starting one ascent below kTop puts the top of the title level with the top of the board.
  double y = kTop + paper.Metrics(title).ascent() / paper(1);
  paper.Write(title, left, y, sheet.title);
  y += paper.Metrics(title).lineSpacing() / paper(1) * 1.3;

  const QFont font = SheetFont(kHeadingPoints);
  const QFont bold = SheetFont(kHeadingPoints, true);
  const double line = paper.Metrics(font).lineSpacing() / paper(1);
  for (const QString& text : sheet.heading) {
    // A long name or file name is cut to one line, so the heading keeps its height and stays
    // inside the right margin.
    const QString shown = paper.Metrics(font).elidedText(text, Qt::ElideRight, paper(width));
    paper.Write(font, left, y, shown);
    y += line;
  }
  if (sheet.task.isEmpty()) return;
  y += line * 0.5;
  paper.Write(bold, left, y, Text("Задание:"));
  y += line;
  QStringList lines = Wrapped(sheet.task, font, paper, width);
  // The first lines, as many as stand beside the board; the cut is marked.
  const double descent = paper.Metrics(font).descent() / paper(1);
  // Counts the baselines from y down to bottom - descent, the first included: with 10 mm left and
  // lines of 4 mm, 10 / 4 + 1 = 3.5 gives 3 lines, at 0, 4 and 8 mm. When y is already too low the
  // result is 0, never negative.
  const auto room = static_cast<qsizetype>(std::max(0.0, (bottom - descent - y) / line + 1));
  if (lines.size() > room) {
    lines = lines.mid(0, room);
    if (!lines.isEmpty()) {
      // The mark is appended before eliding: a line that still fits keeps it, and one that has
      // become too wide is shortened to make room for a mark.
      lines.last() = paper.Metrics(font).elidedText(lines.last() + QChar(0x2026), Qt::ElideRight,
                                                    paper(width));
      // Elision may end the line with something other than this character, so the mark is checked
      // for once more.
      if (!lines.last().endsWith(QChar(0x2026))) lines.last() += QChar(0x2026);
    }
  }
  for (const QString& text : lines) {
    paper.Write(font, left, y, text);
    y += line;
  }
}

// Distances in millimetres from a group's left edge, worked out once in PaintTable, so that the
// four groups have the same columns.
struct Columns {
  std::array<double, 5> right{};  // right edges from the group's left: №, computed, measured,
                                  // deviation in volts, in percent
  double mark = 0;                // left of the grade's square
};

// The order of the texts is that of kHeaders and of Columns::right. Values a row does not have
// stay empty strings, which count as no width and are not drawn.
std::array<QString, 5> RowTexts(const lab::Row& row) {
  std::array<QString, 5> texts;
  texts[0] = QString::number(row.point);
  texts[1] = QString::fromStdString(lab::ComputedText(row.computed));
  if (row.measured) texts[2] = QString::fromStdString(lab::MeasuredText(*row.measured));
  if (row.deviation) texts[3] = QString::fromStdString(lab::DeviationText(*row.deviation));
  if (row.percent) texts[4] = QString::fromStdString(lab::PercentText(*row.percent));
  return texts;
}

const std::array<const char*, 5> kHeaders = {"№", "расчёт, В", "измерено, В", "откл., В",
                                             "откл., %"};

// Runs over the rows twice: first to find column widths that suit the whole table, then to draw
// the groups side by side, each read downwards before the next.
void PaintTable(QPainter& painter, const Paper& paper, const lab::Table& table, double top) {
  const QFont font = SheetFont(kTablePoints);
  const QFont bold = SheetFont(kTablePoints, true);
  // With these constants (277 - 3 * 4) / 4 = 66.25 mm.
  const double group_width = (kRight - kLeft - kGroupGap * (kGroups - 1)) / kGroups;
  // Each column as wide as its widest text, the spare room shared between them.
  std::array<double, 5> widths{};
  // The headers are printed in bold, so they are measured in bold; the rows below are measured in
  // the plain font.
  for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = paper.Width(bold, Text(kHeaders[c]));
  for (const lab::Row& row : table.rows) {
    const std::array<QString, 5> texts = RowTexts(row);
    for (std::size_t c = 0; c < texts.size(); ++c) {
      widths[c] = std::max(widths[c], paper.Width(font, texts[c]));
    }
  }
  double used = kSquare;
  for (const double w : widths) used += w + kColumnGap;
  // If the texts' widths add up to 45 mm, used is 2.1 + 45 + 5 * 2 = 57.1, and each of the five
  // columns gets (66.25 - 57.1) / 5 = 1.83 mm more. A table wider than its group gets no spare
  // room.
  const double spare = std::max(0.0, group_width - used) / widths.size();
  Columns columns;
  double x = 0;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    x += widths[c] + kColumnGap + spare;
    // The gap belongs after the text, so it is taken off again. When there is spare room, x ends
    // at group_width - kSquare, which leaves exactly one gap before the square.
    columns.right[c] = x - kColumnGap;
  }
  columns.mark = group_width - kSquare;

  // Example for the baseline: with an ascent of 2.5 and a descent of 0.7 it is (3.5 + 2.5 - 0.7) /
  // 2 = 2.65, which leaves 0.15 mm free above and below the text.
  const double ascent = paper.Metrics(font).ascent() / paper(1);
  const double descent = paper.Metrics(font).descent() / paper(1);
  // The baseline centres the text in its row.
  const double baseline = (kRowPitch + ascent - descent) / 2;
  QPen rule(QColor(0xB0, 0xB0, 0xB0));
  // Pen widths are converted from millimetres too, so the rules are equally thick at different
  // resolutions.
  rule.setWidthF(paper(0.15));
  QPen strong(Qt::black);
  strong.setWidthF(paper(0.25));
  for (int g = 0; g < kGroups; ++g) {
    const double left = kLeft + g * (group_width + kGroupGap);
    // The rows of the previous group leave the grey rule pen on the painter; without this the next
    // headers would be grey.
    painter.setPen(Qt::black);
    for (std::size_t c = 0; c < kHeaders.size(); ++c) {
      paper.WriteRight(bold, left + columns.right[c], top + baseline, Text(kHeaders[c]));
    }
    painter.setPen(strong);
    painter.drawLine(paper.At(left, top + kRowPitch),
                     paper.At(left + group_width, top + kRowPitch));
    for (int r = 0; r < kRowsPerGroup; ++r) {
      // Points run down a group and go on at the head of the next: g = 1, r = 0 is index 21, the
      // 22nd row. The table must hold all the points, measured or not.
      const lab::Row& row = table.rows[static_cast<std::size_t>(g * kRowsPerGroup + r)];
      // The added 1 steps over the header line.
      const double row_top = top + (r + 1) * kRowPitch;
      const std::array<QString, 5> texts = RowTexts(row);
      painter.setPen(Qt::black);
      for (std::size_t c = 0; c < texts.size(); ++c) {
        if (!texts[c].isEmpty()) {
          paper.WriteRight(font, left + columns.right[c], row_top + baseline, texts[c]);
        }
      }
      if (row.grade) {
        // Without a pen the square is exactly kSquare wide, with no outline around it.
        painter.setPen(Qt::NoPen);
        painter.setBrush(ResolveColor(lab::GradeColour(*row.grade)));
        painter.drawRect(
            paper.Box(left + columns.mark, row_top + (kRowPitch - kSquare) / 2, kSquare, kSquare));
        painter.setBrush(Qt::NoBrush);
      }
      painter.setPen(rule);
      painter.drawLine(paper.At(left, row_top + kRowPitch),
                       paper.At(left + group_width, row_top + kRowPitch));
    }
  }
}

// Writes the summary at the left and the legend of grades beside it, or on the next line when the
// two would come too close.
void PaintSummary(QPainter& painter, const Paper& paper, const lab::Table& table, double top) {
  const QFont font = SheetFont(kHeadingPoints);
  const double line = paper.Metrics(font).lineSpacing() / paper(1);
  double y = top + paper.Metrics(font).ascent() / paper(1);
  painter.setPen(Qt::black);
  const QString summary = QString::fromStdString(lab::SummaryText(table));
  paper.Write(font, kLeft, y, summary);
  // With nothing measured no grade is shown, so there is nothing for a legend to explain.
  if (table.measured == 0) return;
  // What the squares of the table (and the marks on the board) mean, at the right.
  const QFont small = SheetFont(kTablePoints);
  double width = 0;
  for (const lab::Grade grade : lab::kGrades) {
    // Square, 1 mm, text and 3 mm to the next entry. The drawing loop below advances by the same
    // sum, so the two must change together.
    width += kSquare + 1 + paper.Width(small, Text(lab::GradeLegend(grade))) + 3;
  }
  // The width includes the 3 mm after the last entry; adding them back makes the last text end at
  // kRight.
  double x = kRight - width + 3;
  // At least 5 mm must stay free between the summary and the legend.
  if (x < kLeft + paper.Width(font, summary) + 5) {
    y += line;
    x = kLeft;
  }
  // A legend that would fall below the last line allowed is left out; the summary is already
  // written.
  if (y > kBottom) return;
  for (const lab::Grade grade : lab::kGrades) {
    const QString text = Text(lab::GradeLegend(grade));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ResolveColor(lab::GradeColour(grade)));
    painter.drawRect(paper.Box(x, y - kSquare, kSquare, kSquare));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    paper.Write(small, x + kSquare + 1, y, text);
    x += kSquare + 1 + paper.Width(small, text) + 3;
  }
}

}  // namespace

// The margins are zero because the painting functions add their own; a page margin here would
// shift the board and the table by that much again.
QPageLayout LabSheetPage() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}

// The texts are copied out of the session, so the sheet can be painted later without it. If
// drawing throws, the function is left before a sheet is returned.
LabSheet MakeLabSheet(session::Session& session, QDate date) {
  LabSheet sheet;
  {
    QPainter painter(&sheet.board);
    VectorCanvas canvas(painter);
    session.DrawOn(canvas);
    // The canvas is flushed while its painter is still active. The end of the block then ends the
    // painter, which completes the recording before the picture is used.
    canvas.Flush();
  }
  sheet.table = session.MeasuredTable();
  sheet.title = Text("Лист отчёта");
  const layout::Sheet& names = session.Sheet();
  // Just the file's name, without its folders; it is empty when the session has no layout name,
  // and the heading then says so.
  const QString file = QFileInfo(QString::fromStdString(session.LayoutName())).fileName();
  const field::Controls& inputs = session.Inputs();
  // The inputs are shown as they were typed, apart from blanks at the ends, not as numbers
  // formatted anew.
  auto input = [](const std::string& text) { return QString::fromStdString(text).trimmed(); };
  sheet.heading = {
      Text("Студент: %1").arg(Blank(names.student)),
      Text("Группа: %1").arg(Blank(names.group)),
      Text("Вариант: %1").arg(Blank(names.variant)),
      Text("Схема: %1").arg(file.isEmpty() ? Text("не сохранена в файл") : file),
      Text("Дата: %1").arg(date.toString(QStringLiteral("dd.MM.yyyy"))),
      Text("Потенциал fa = %1 В").arg(input(inputs.bus_potential)),
      Text("Точность e = %1").arg(input(inputs.accuracy)),
      Text("Кол-во линий: %1").arg(input(inputs.line_count)),
  };
  sheet.task = QString::fromStdString(session.TaskText()).trimmed();
  return sheet;
}

// Sets the vertical order: the board with the heading beside it, the table 5 mm below, and the
// summary 2 mm under the table's 22 lines, 22 * 3.5 + 2 = 79 mm from the table's top.
void PaintLabSheet(QPainter& painter, const LabSheet& sheet) {
  const Paper paper(painter);
  const QSize board = BoardRect(kSheetClientArea).size();
  const double board_right = kLeft + board.width() * kSheetMillimetresPerPixel;
  const double board_bottom = kTop + board.height() * kSheetMillimetresPerPixel;
  PaintBoard(painter, paper, sheet.board);
  PaintHeading(painter, paper, sheet, board_right + kGap);
  const double table_top = board_bottom + kGap;
  PaintTable(painter, paper, sheet.table, table_top);
  PaintSummary(painter, paper, sheet.table, table_top + (kRowsPerGroup + 1) * kRowPitch + 2);
}

// The inner block destroys the writer before the buffer is read, so that the document is complete
// by then.
QByteArray LabSheetPdf(const LabSheet& sheet) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setPageLayout(LabSheetPage());
    // Layout and resolution are set before the painter begins, since Paper takes its scale from
    // the device.
    pdf.setResolution(1200);
    pdf.setCreator(QStringLiteral("fieldlab"));
    pdf.setTitle(sheet.title);
    QPainter painter;
    if (!painter.begin(&pdf)) throw platform::IoError("Не удалось начать документ PDF");
    PaintLabSheet(painter, sheet);
    painter.end();
  }
  return buffer.data();
}

}  // namespace fieldlab::app
