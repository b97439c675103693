// SPDX-License-Identifier: MIT
#include "window/author_window.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QScreen>
#include <QtTest>
#include <memory>

#include "app/version.h"
#include "window_fixture.h"

using fieldlab::app::Tfrm2;
using fieldlab::testing::FindControl;

// Checks the author window from outside: its place and size, the texts of its labels, hiding on
// close, and snapping to the screen edges. Qt Test calls init and cleanup around each test
// function and each data row, so a test starts with a new hidden window and leaves no size or
// position behind. Tests of the shown window call ShowFromButton and wait for exposure before they
// measure, because the window system applies geometry asynchronously. The labels are looked up by
// object name, and the snapping rule is tested both as a plain calculation and by moving a real
// window.
class AuthorWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Tfrm2> window_;

  QLabel* Label(const char* name) { return FindControl<QLabel>(*window_, name); }

 private slots:
  // Set once before a window exists, so that text asking for a missing MS Sans Serif is measured
  // with the metrics of one known font. The checks of wrapped heights below depend on those
  // metrics.
  void initTestCase() { QFont::insertSubstitution("MS Sans Serif", "Liberation Sans"); }
  void init() { window_ = std::make_unique<Tfrm2>(); }
  void cleanup() { window_.reset(); }

  void StartsHiddenAndShowsAtItsPlace() {
    QVERIFY(!window_->isVisible());
    QCOMPARE(window_->windowTitle(), QStringLiteral("АвТоР"));
    window_->ShowFromButton();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QVERIFY(window_->isVisible());
    // The position includes the window frame, the size on the next line does not.
    QCOMPARE(window_->frameGeometry().topLeft(), QPoint(2, 90));
    QCOMPARE(window_->size(), QSize(790, 116));
  }

  // The label starts at y = 144 while the client area is 116 high, so it is clipped away whole
  // rather than hidden. Its bottom is at 144 + 220 = 364, the height the window is then enlarged
  // to.
  void HelpTextIsBelowTheClientAreaUntilEnlarged() {
    window_->ShowFromButton();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QLabel* help = Label("Label4");
    QVERIFY(help != nullptr);
    QCOMPARE(help->geometry(), QRect(24, 144, 721, 220));
    QVERIFY(help->visibleRegion().isEmpty());

    window_->resize(790, 364);
    QTRY_COMPARE(window_->height(), 364);
    QVERIFY(window_->rect().contains(help->geometry()));
    // visibleRegion is in the label's own coordinates, hence the comparison with rect() and not
    // geometry().
    QCOMPARE(help->visibleRegion(), QRegion(help->rect()));
    const int wrapped = help->heightForWidth(721);
    // Above 0 because Qt returns -1 when a height does not depend on the width; up to 220 so that
    // the last wrapped lines are not cut off.
    QVERIFY2(wrapped > 0 && wrapped <= 220, qPrintable(QString::number(wrapped)));
  }

  // The list of the commands and their keys, the table's among them, fits its label whole.
  void TheCommandsFitTheirLabel() {
    QLabel* commands = Label("Label5");
    const QString text = commands->text();
    for (const char* key : {"Ctrl+M таблица измерений", "Ctrl+I задание преподавателя",
                            "Ctrl+P печатать лист отчёта", "Ctrl+V", "Ctrl+B", "Delete"}) {
      QVERIFY2(text.contains(QString::fromUtf8(key)), key);
    }
    const int wrapped = commands->heightForWidth(commands->width());
    QVERIFY2(wrapped > 0 && wrapped <= commands->height(), qPrintable(QString::number(wrapped)));
  }

  // The version comes from the project; the licence and the toolkit's credit are named.
  void ShowsTheVersionTheLicenceAndTheToolkit() {
    QCOMPARE(Label("Label2")->text(), QString("v 1.0"));
    const QString licence = Label("Label6")->text();
    // Built from kVersion, so a new project version needs no change here, while the "v 1.0" of
    // Label2 is a text of its own. qVersion() is the Qt the program runs with, not the one it was
    // compiled against.
    QVERIFY2(licence.startsWith(QString("fieldlab ") + fieldlab::app::kVersion),
             qPrintable(licence));
    QVERIFY(licence.contains("MIT"));
    QVERIFY(licence.contains(QString("Qt ") + qVersion()));
    QVERIFY(licence.contains("LGPL v3"));
    QVERIFY(Label("Label6")->geometry().top() >= Label("Label5")->geometry().bottom());
  }

  void HelpTextKeepsItsRunsOfBlanks() {
    // The runs of blanks are written as counts, since a lost blank among 208 would not be seen in
    // a literal.
    const QString expected =
        "1) не беспокойтесь насчет лишних соединений- на результат(если правильно соединять) "
        "это не повлияет" +
        QString(3, ' ') + "2)для проведения аппендикса" + QString(2, ' ') +
        "надо проводить по одной клеточке(нажимая в начале,отпуская в конце)" + QString(4, ' ') +
        "3)для соединения через переключатель (В30-В55) достаточно поставить точку мышкой и "
        "указать к чему она подключена (или ее потенциал)" +
        QString(4, ' ') + "4)советую почаще нажимать СТАРТ" + QString(3, ' ') +
        "5)НЕ СТИРАЙТЕ И НЕ ЗАМЫКАЙТЕ ШИНЫ,если что,нажмите \"новый\"" + QString(208, ' ') +
        "ЗАМЕТЬТЕ кнопку \"печать значений в файл\" !!! позволяет копировать значения "
        "потенциалов в файл в текущую папку(из которой произходит запуск)," +
        QString(27, ' ') +
        "в миллиметровке ЗАМЕТЬТЕ есть цифирки,это сколько надо отступать в мм от низу или слева";
    QCOMPARE(Label("Label4")->text(), expected);
    // Plain text is what keeps the runs: rich text would collapse each into one blank.
    QCOMPARE(Label("Label4")->textFormat(), Qt::PlainText);
    QCOMPARE(Label("Label3")->text(),
             QStringLiteral("VVVV для  просмотра помощи разверните это окно VVVV"));
  }

  void CloseOnlyHidesAndKeepsSizeAndPlace() {
    window_->ShowFromButton();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->setGeometry(50, 120, 700, 300);
    QTRY_COMPARE(window_->geometry(), QRect(50, 120, 700, 300));
    QVERIFY(window_->close());
    QVERIFY(!window_->isVisible());
    // The same object is shown again. The place and size given to it must survive, so the first
    // position (2, 90) may not be applied a second time.
    window_->ShowFromButton();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCOMPARE(window_->geometry(), QRect(50, 120, 700, 300));
  }

  void SecondShowWhileVisibleChangesNothing() {
    window_->ShowFromButton();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Another window takes the focus, so that a second show that activated the author window would
    // be noticed.
    QWidget main_window;
    main_window.setGeometry(100, 100, 300, 200);
    main_window.show();
    main_window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main_window));
    const QRect before = window_->geometry();

    window_->ShowFromButton();
    // Lets pending window events arrive; without the wait an unwanted activation could come after
    // the check and be missed.
    QTest::qWait(50);
    QCOMPARE(QApplication::activeWindow(), &main_window);
    QCOMPARE(window_->geometry(), before);
    QVERIFY(window_->isVisible());
  }

  // The label keeps its top left corner at (0, 16) and fixed margins of 5 on the right and 28 at
  // the bottom: 790 - 5 = 785 wide and 116 - 16 - 28 = 72 high.
  void Label1FollowsTheWindowEdges_data() {
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("label");
    QTest::newRow("first size") << QSize(790, 116) << QRect(0, 16, 785, 72);
    QTest::newRow("enlarged") << QSize(1000, 500) << QRect(0, 16, 995, 456);
    QTest::newRow("shrunk") << QSize(400, 60) << QRect(0, 16, 395, 16);
  }
  void Label1FollowsTheWindowEdges() {
    QFETCH(QSize, client);
    QFETCH(QRect, label);
    window_->ShowFromButton();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->resize(client);
    QTRY_COMPARE(window_->size(), client);
    QCOMPARE(Label("Label1")->geometry(), label);
  }

  void SnapToArea_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("expected");
    // Area 0,0 1024 x 768.
    QTest::newRow("free") << QRect(100, 200, 300, 100) << QPoint(100, 200);
    // The distance of 10 itself still snaps, 11 does not.
    QTest::newRow("left within 10") << QRect(10, 200, 300, 100) << QPoint(0, 200);
    QTest::newRow("left 11 away") << QRect(11, 200, 300, 100) << QPoint(11, 200);
    // An edge slightly outside the area is pulled back in as well.
    QTest::newRow("left just outside") << QRect(-7, 200, 300, 100) << QPoint(0, 200);
    QTest::newRow("top") << QRect(100, 4, 300, 100) << QPoint(100, 0);
    // The right edge is at 716 + 300 = 1016, 8 short of 1024, so x becomes 1024 - 300 = 724.
    QTest::newRow("right") << QRect(716, 200, 300, 100) << QPoint(724, 200);
    QTest::newRow("bottom") << QRect(100, 659, 300, 100) << QPoint(100, 668);
    // The axes snap independently: the right edge is 6 beyond the area and the top 5 below its
    // edge.
    QTest::newRow("corner") << QRect(730, 5, 300, 100) << QPoint(724, 0);
    // Both sides are in reach, 3 on the left and 6 on the right. Snapping right would give x = 9.
    QTest::newRow("left wins over right") << QRect(3, 200, 1015, 100) << QPoint(0, 200);
  }
  void SnapToArea() {
    QFETCH(QRect, frame);
    QFETCH(QPoint, expected);
    QCOMPARE(Tfrm2::SnapToArea(frame, QRect(0, 0, 1024, 768), Tfrm2::kSnapBuffer), expected);
  }

  void MovingNearAnEdgeSnaps() {
    window_->ShowFromButton();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Positions are taken relative to the work area, which need not start at 0, for instance
    // beside a panel.
    const QRect area = window_->screen()->availableGeometry();
    window_->resize(300, 100);
    window_->move(area.x() + 7, area.y() + 200);
    QTRY_COMPARE(window_->frameGeometry().topLeft(), QPoint(area.x(), area.y() + 200));
    // 40 is beyond the snapping distance, so a window that has snapped can be moved away again.
    window_->move(area.x() + 40, area.y() + 200);
    QTRY_COMPARE(window_->frameGeometry().topLeft(), QPoint(area.x() + 40, area.y() + 200));
  }
};

QTEST_MAIN(AuthorWindowTest)
#include "author_window_test.moc"
