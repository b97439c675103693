// SPDX-License-Identifier: MIT
// The readout line under the board: what a mouse move shows, that it never solves or redraws, and
// that with nothing to show the window looks as it did without it.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "field/geometry.h"
#include "next_modal.h"
#include "platform/numbers.h"
#include "toolkit/qt_dialogs.h"
#include "window_fixture.h"

using fieldlab::testing::DialogCall;
using fieldlab::testing::WindowFixture;
namespace field = fieldlab::field;
namespace platform = fieldlab::platform;

class ReadoutLineTest : public QObject, private WindowFixture {
  Q_OBJECT

 private:
  QLabel* Readout() const { return Control<QLabel>("readout"); }
  QString Line() const { return Readout()->text(); }
  void MoveTo(QPoint at) const {
    QTest::mouseMove(&frm_->Board(), at);
    QCoreApplication::processEvents();
  }

 private slots:
  void initTestCase() { platform::SetDecimalSeparator(','); }
  void init() {
    QVERIFY(OpenNewWindow());
    // Whole on the screen at scale 2 too, where the mouse cannot go past the screen's edge.
    frm_->move(0, 0);
    // A free spot of the window: the mouse moves from there in every test.
    MoveTo(QPoint(1, 1));
  }
  void cleanup() { frm_.reset(); }

  void MouseMoveShowsTheNodeFromTheLastSolveWithoutSolvingOrRedrawing() {
    // A value no solve would leave: a solve on the move would overwrite it.
    frm_->State().Potential[5][10] = 12345.678f;
    const int redraws = frm_->RedrawCount();
    MoveTo(QPoint(320, 250));
    QCOMPARE(Line(), QStringLiteral("точка 38: φ = 12345,6777 В, E ≈ 0,230 В/мм"));
    MoveTo(QPoint(331, 262));  // the same node: nothing to change
    MoveTo(QPoint(50, 235));
    QCOMPARE(Line(), QStringLiteral("φ = 12,0000 В, E ≈ 0,600 В/мм"));
    QTest::qWait(20);  // any paint the line asked for has been served
    QCOMPARE(frm_->RedrawCount(), redraws);
    QCOMPARE(frm_->State().Potential[5][10], 12345.678f);
  }

  void OffTheBoardTheLineIsEmpty_data() {
    QTest::addColumn<QPoint>("at");
    QTest::newRow("grid node outside the cross") << QPoint(110, 130);
    QTest::newRow("the input band") << QPoint(100, 10);
    QTest::newRow("the line itself, below the bus") << QPoint(320, 390);
    QTest::newRow("the instructions") << QPoint(100, 420);
  }
  void OffTheBoardTheLineIsEmpty() {
    QFETCH(QPoint, at);
    MoveTo(QPoint(320, 250));
    QVERIFY(!Line().isEmpty());
    MoveTo(at);
    QCOMPARE(Line(), QString());
  }

  void LeavingTheWindowEmptiesTheLine() {
    MoveTo(QPoint(320, 250));
    QVERIFY(!Line().isEmpty());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&frm_->Board(), &leave);
    QCOMPARE(Line(), QString());
  }

  // A box over the board takes the mouse from it; once it closes, with the mouse still, the line
  // reads the node under it again.
  void TheLineComesBackWhenABoxOverTheBoardCloses() {
    // Where the toolkit looks for the widget under the mouse once the box is gone.
    QCursor::setPos(frm_->Board().mapToGlobal(QPoint(320, 250)));
    MoveTo(QPoint(320, 250));
    QCOMPARE(Line(), QStringLiteral("точка 38: φ = 7,7703 В, E ≈ 0,230 В/мм"));
    fieldlab::app::QtDialogs boxes(frm_.get());
    fieldlab::testing::OnNextModal(
        [&](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); });
    boxes.ShowMessage("СДЕЛАНО!");
    QCoreApplication::processEvents();
    QCOMPARE(Line(), QStringLiteral("точка 38: φ = 7,7703 В, E ≈ 0,230 В/мм"));
  }

  // A redraw under a mouse that stands still shows its new solve at once.
  void ARedrawUpdatesTheLineUnderAStillMouse() {
    frm_->State().Potential[5][10] = 12345.678f;
    MoveTo(QPoint(320, 250));
    QVERIFY(Line().contains(QStringLiteral("12345")));
    frm_->q1Click();
    QCOMPARE(Line(), QStringLiteral("точка 38: φ = 7,7703 В, E ≈ 0,230 В/мм"));
  }

  void AfterTheReportTheLineShowsWhereItWentUntilANodeIsRead() {
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    QTest::mouseClick(Control("Button3"), Qt::LeftButton);
    QDir::setCurrent(previous);
    // The message box keeps its text.
    QCOMPARE(dialogs_.OfKind(DialogCall::Kind::Message).size(), std::size_t{1});
    QCOMPARE(dialogs_.calls.back().text,
             std::string("СДЕЛАНО!\rИщите потенциалы в файле \"potenc.txt\" !"));
    const QString note = QStringLiteral("значения записаны в файл ") +
                         QDir::toNativeSeparators(QDir(folder.path()).filePath("potenc.txt"));
    QCOMPARE(Line(), note);
    MoveTo(QPoint(100, 10));
    QCOMPARE(Line(), note);
    MoveTo(QPoint(320, 250));
    QVERIFY(Line().startsWith(QStringLiteral("точка 38")));
    MoveTo(QPoint(100, 10));
    QCOMPARE(Line(), QString());
  }

  // A folder's name with a line break, and a path longer than the line.
  void ALongPathLosesItsMiddleAndALineBreakShowsAsAMark_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("elided");
    QTest::newRow("short") << QStringLiteral("лаб\nработа") << false;
    QTest::newRow("long") << QStringLiteral("лаб\nработа/") + QString(120, QLatin1Char('x'))
                          << true;
  }
  void ALongPathLosesItsMiddleAndALineBreakShowsAsAMark() {
    QFETCH(QString, folder);
    QFETCH(bool, elided);
    QTemporaryDir base;
    QVERIFY(QDir(base.path()).mkpath(folder));
    const QString where = QDir(base.path()).filePath(folder);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(where);
    QTest::mouseClick(Control("Button3"), Qt::LeftButton);
    QDir::setCurrent(previous);
    QString whole = QStringLiteral("значения записаны в файл ") +
                    QDir::toNativeSeparators(QDir(where).filePath("potenc.txt"));
    whole.replace(QLatin1Char('\n'), QChar(0x21B5));
    QVERIFY(!Line().contains(QLatin1Char('\n')));
    QVERIFY(Readout()->fontMetrics().horizontalAdvance(Line()) <= Readout()->width());
    if (elided) {
      QVERIFY(Line().contains(QChar(0x2026)));
      QVERIFY(Line().endsWith(QStringLiteral("potenc.txt")));
      QCOMPARE(frm_->Board().ReadoutTip(), whole);
    } else {
      QCOMPARE(Line(), whole);
      QCOMPARE(frm_->Board().ReadoutTip(), QString());
    }
  }

  void AFailedReportLeavesTheLineAlone() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("potenc.txt"));  // a folder in the way
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    QTest::mouseClick(Control("Button3"), Qt::LeftButton);
    QDir::setCurrent(previous);
    QCOMPARE(dialogs_.OfKind(DialogCall::Kind::Error).size(), std::size_t{1});
    QCOMPARE(Line(), QString());
  }

  void TheLineCoversNoControlAndNothingOfTheCross() {
    QLabel* readout = Readout();
    QCOMPARE(readout->geometry(), QRect(8, 378, 622, 20));
    // The cross's lower edge, a frame line 2 px wide on y 370.
    QVERIFY(readout->geometry().top() > field::kBoard.bottom + 1);
    for (QWidget* control : frm_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (control == readout || control == &frm_->Board()) continue;  // the board lies under all
      QVERIFY2(!control->geometry().intersects(readout->geometry()),
               qPrintable(control->objectName()));
    }
    QVERIFY(readout->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(readout->focusPolicy(), Qt::NoFocus);
  }

  // With nothing to show the line leaves every pixel of the window as it was without it.
  void AnEmptyLineShowsNothing() {
    QCOMPARE(Line(), QString());
    const QImage with_line = frm_->grab().toImage();
    Readout()->hide();
    const QImage without_line = frm_->grab().toImage();
    QCOMPARE(with_line, without_line);
  }
};

QTEST_MAIN(ReadoutLineTest)
#include "readout_line_test.moc"
