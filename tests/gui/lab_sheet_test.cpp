// SPDX-License-Identifier: MIT
// The printed lab sheet as a reader of PDF files sees it (poppler's pdfinfo, pdftotext and
// pdftoppm): one A4 page in landscape, the board at true scale, the heading and the table with
// the measured values, a small file; the names asked in the print dialog when the layout has
// none.
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <functional>
#include <string>

#include "lab/table.h"
#include "print_dialogs_driver.h"
#include "scripted_dialogs.h"
#include "window_fixture.h"

using namespace fieldlab;
using namespace fieldlab::testing;

namespace {

// A teacher's layout with the names, a task, every overlay and a measurement at each point.
QByteArray FullLayout() {
  QByteArray text =
      "fieldlab-layout 1\n"
      "task = \"Снять потенциалы 84 точек и сравнить их с расчётом\"\n"
      "student = \"Петрова Анна\"\n"
      "group = \"ЭЭ-21\"\n"
      "variant = \"12\"\n"
      "fa1 = 20\n"
      "cct = on\ncc1 = on\nccn = on\nccs = on\nccm = on\ncc = on\ncurve = smoothed\n"
      "node 5 3 7\nnode 5 4 7\n";
  for (int n = 1; n <= 84; ++n)
    text += "measured " + QByteArray::number(n) + " " + QByteArray::number(n % 20) + ".25\n";
  return text + "end\n";
}

QByteArray Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    qWarning() << program << arguments << process.readAllStandardError();
    return {};
  }
  return process.readAllStandardOutput();
}

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}


}  // namespace

class LabSheetTest : public QObject, private WindowFixture {
  Q_OBJECT

 private:
  std::size_t Errors() const { return dialogs_.OfKind(DialogCall::Kind::Error).size(); }

  bool Print(const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return frm_->PrintPicture(printer);
  }

  QTemporaryDir folder_;
  QString sheet_;  // the sheet of FullLayout, printed once

 private slots:
  void initTestCase() {
    QVERIFY(!QStandardPaths::findExecutable("pdftoppm").isEmpty());
    QVERIFY(OpenNewWindow());
    const QByteArray layout = FullLayout();
    QVERIFY(frm_->Session().OpenLayout(folder_.filePath("вариант 12.fieldlab").toStdString(),
                                       std::string_view(layout.constData(), layout.size())));
    frm_->Session().ShowMarks(true);
    sheet_ = folder_.filePath("лист.pdf");
    QVERIFY(Print(sheet_));
    QCOMPARE(Errors(), std::size_t{0});
  }

  void OnePageOfA4InLandscapeAndSmall() {
    const QByteArray info = Run("pdfinfo", {sheet_});
    QVERIFY2(info.contains("\nPages:           1\n"), info.constData());
    QVERIFY2(info.contains("\nPage size:       842 x 595 pts (A4)\n"), info.constData());
    QVERIFY(QFileInfo(sheet_).size() <= 300 * 1024);
  }

  // At 254 dpi a millimetre is 10 pixels: the walls of the vertical bar (columns 6 and 15, window
  // x 200 and 470, lines through the pixels' centres) stand 90 mm apart, the left one where the
  // board's left edge (10 mm from the paper's) puts it.
  void TheBoardIsAtTrueScale() {
    const QByteArray ppm =
        Run("pdftoppm", {"-r", "254", "-aa", "no", "-aaVector", "no", "-singlefile", sheet_});
    QImage page;
    QVERIFY(page.loadFromData(ppm, "PPM"));
    // Halfway between rows 9 and 10 (window y 115): 8 mm + 15 px / 3 = 13 mm from the top.
    const int y = 130;
    QList<int> walls;  // the centre of each run of the frame's blue
    for (int x = 0, start = -1; x < page.width(); ++x) {
      const bool blue = page.pixel(x, y) == qRgb(0, 0, 255);
      if (blue && start < 0) start = x;
      if (!blue && start >= 0) {
        walls << (start + x - 1) / 2;
        start = -1;
      }
    }
    QCOMPARE(walls.size(), 2);
    QVERIFY2(std::abs(walls[1] - walls[0] - 900) <= 1,
             qPrintable(QString::number(walls[1] - walls[0])));
    QVERIFY(std::abs(walls[0] - qRound((10 + 200.5 / 3) * 10)) <= 1);
  }

  // The heading, then a line a point: its number, the computed value as the report file writes
  // it, the measured value, the deviation in volts and in percent.
  void TheTextHoldsTheHeadingAndEveryPoint() {
    const QString text = QString::fromUtf8(Run("pdftotext", {"-raw", sheet_, "-"}));
    for (const char* line : {"Студент: Петрова Анна", "Группа: ЭЭ-21", "Вариант: 12",
                             "Схема: вариант 12.fieldlab", "Потенциал fa = 20 В"}) {
      QVERIFY2(text.contains(QString::fromUtf8(line)), line);
    }
    QVERIFY(text.contains(QString::fromUtf8("Снять потенциалы 84 точек")));
    const QStringList lines = text.split('\n');
    const lab::Table table = frm_->Session().MeasuredTable();
    QCOMPARE(table.measured, 84);
    for (const lab::Row& row : table.rows) {
      const QString expected = QString::fromStdString(
          std::to_string(row.point) + " " + lab::ComputedText(row.computed) + " " +
          lab::MeasuredText(*row.measured) + " " + lab::DeviationText(*row.deviation) + " " +
          lab::PercentText(*row.percent));
      QVERIFY2(lines.contains(expected), qPrintable(expected));
    }
    QVERIFY(text.contains(QString::fromStdString(lab::SummaryText(table))));
  }

  // A layout without the names: the print dialog asks for them on a tab of its own, shown
  // first; what is typed is kept for the layout and printed.
  void TheMissingNamesAreAskedInThePrintDialog() {
    ClearNames();
    QString seen_tab;
    OnPreviewPrint();
    OnPrintDialog([&](QPrintDialog* dialog) {
      QWidget* tab = dialog->findChild<QWidget*>("sheetNames");
      QVERIFY(tab && tab->isVisible());
      seen_tab = tab->windowTitle();
      dialog->findChild<QLineEdit*>("sheetStudent")->setText(" Сидоров Пётр ");
      dialog->findChild<QLineEdit*>("sheetGroup")->setText("ЭЭ-22");
      dialog->findChild<QLineEdit*>("filename")->setText(folder_.filePath("имена.pdf"));
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    frm_->PrintPicture();
    QCOMPARE(seen_tab, QString::fromUtf8("Лист отчёта"));
    QCOMPARE(frm_->Session().Sheet().student, std::string("Сидоров Пётр"));
    QCOMPARE(frm_->Session().Sheet().group, std::string("ЭЭ-22"));
    QCOMPARE(frm_->Session().Sheet().variant, std::string());
    const QString text =
        QString::fromUtf8(Run("pdftotext", {"-raw", folder_.filePath("имена.pdf"), "-"}));
    QVERIFY(text.contains(QString::fromUtf8("Студент: Сидоров Пётр")));
    QVERIFY(text.contains(QString::fromUtf8("Вариант: ____")));

    // With every name there, the dialog asks nothing.
    frm_->Session().SetNames("Сидоров Пётр", "ЭЭ-22", "3");
    bool asked = true;
    OnPreviewPrint();
    OnPrintDialog([&](QPrintDialog* dialog) {
      asked = dialog->findChild<QWidget*>("sheetNames") != nullptr;
      dialog->reject();
      QTimer::singleShot(0, [] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (preview) preview->reject();
      });
    });
    frm_->PrintPicture();
    QVERIFY(!asked);
  }

  // A write that fails half-way leaves the old file as it was.
  void AFailedWriteKeepsTheOldFile() {
    const QString path = folder_.filePath("старый.pdf");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{4096, limit.rlim_max};
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = Print(path);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    QVERIFY(!written);
    QCOMPARE(QString::fromStdString(dialogs_.OfKind(DialogCall::Kind::Error).back().text),
             QString::fromUtf8("Файл «%1» не записан: превышен предельный размер файла").arg(path));
    QCOMPARE(Contents(path), QByteArray("old"));
  }

 private:
  void ClearNames() { frm_->Session().SetNames("", "", ""); }
};

int main(int argc, char** argv) {
  // Whatever the toolkit would keep for the user would land here.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  QApplication application(argc, argv);
  LabSheetTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "lab_sheet_test.moc"
