// SPDX-License-Identifier: MIT
// The "цвета!" and "и   АВТОР" buttons as the student uses them.
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "platform/numbers.h"
#include "window/author_window.h"
#include "window_fixture.h"

using fieldlab::app::Tfrm2;
using fieldlab::testing::DialogCall;
using fieldlab::testing::ScriptedDialogs;
using fieldlab::testing::WindowFixture;
namespace platform = fieldlab::platform;

// Runs the colour and author buttons against a real window whose dialogs are scripted. Each test
// queues the answers or colours it needs, clicks buttons by object name, then checks the recorded
// dialog calls, the stored colours, board pixels or the second window's geometry. Both windows are
// built anew for each test, so no colour or size carries over.
class ColoursAndAuthorTest : public QObject, private WindowFixture {
  Q_OBJECT

 private:
  std::unique_ptr<Tfrm2> frm2_;

  void Click(const char* name) { Control<QAbstractButton>(name)->click(); }

 private slots:
  void initTestCase() { platform::SetDecimalSeparator(','); }

  void init() {
    dialogs_ = ScriptedDialogs();
    // Built before OpenWindow, which is handed the raw pointer.
    frm2_ = std::make_unique<Tfrm2>();
    QVERIFY(OpenWindow(frm2_.get()));
  }
  void cleanup() {
    // Goes first, because it was opened with a raw pointer to the window that frm2_ owns.
    frm_.reset();
    frm2_.reset();
  }

  void NewColoursShowAtTheNextRedrawOnly() {
    dialogs_.answers = {platform::Answer::Yes};
    // Equipotential lines, grid and text, frame, background, guides.
    dialogs_.colors = {platform::clRed, platform::clWhite, platform::clGreen, std::nullopt,
                       platform::clFuchsia};
    // Taken before the click, so the equal count below shows that choosing colours draws nothing.
    const int redraws = frm_->RedrawCount();
    Click("Button4");
    QCOMPARE(dialogs_.OfKind(DialogCall::Kind::Message).size(), std::size_t{5});
    QCOMPARE(dialogs_.OfKind(DialogCall::Kind::Color).size(), std::size_t{5});
    QCOMPARE(frm_->Colours().FrameColor, platform::clGreen);
    QCOMPARE(frm_->RedrawCount(), redraws);
    QCOMPARE(QColor(Pixel(200, 320)), QColor(Qt::blue));  // the frame as it was

    Click("q1");
    QCOMPARE(frm_->RedrawCount(), redraws + 1);
    // clGreen, the third queued colour, is the half-bright 0,128,0 and not Qt::green, which is
    // 0,255,0.
    QCOMPARE(QColor(Pixel(200, 320)), QColor(0, 128, 0));
    QCOMPARE(QColor(Pixel(230, 355)), QColor(Qt::white));  // grid line of column 7
  }

  void NoPutsTheFiveColoursBack() {
    dialogs_.answers = {platform::Answer::No};
    // Moved off its default first, so that finding clBlue afterwards proves a reset.
    frm_->Colours().FrameColor = platform::clGreen;
    Click("Button4");
    const auto messages = dialogs_.OfKind(DialogCall::Kind::Message);
    QCOMPARE(messages.size(), std::size_t{1});
    QCOMPARE(messages[0].text, std::string("Тогда все будет стоять по умолчанию!"));
    QCOMPARE(frm_->Colours().FrameColor, platform::clBlue);
    QCOMPARE(frm_->Colours().EquipotentialColor, platform::clLime);
  }

  void AuthorWindowIsShownByItsButtonAndKeepsItsPlace() {
    QVERIFY(!frm2_->isVisible());
    Click("Button1");
    QVERIFY(frm2_->isVisible());
    const QRect first = frm2_->geometry();
    QCOMPARE(first.size(), QSize(790, 116));
    // Differs from the opening height of 116, so 400 after reopening can only be the kept size.
    frm2_->resize(790, 400);
    frm2_->close();
    QVERIFY(!frm2_->isVisible());
    Click("Button1");
    QVERIFY(frm2_->isVisible());
    QCOMPARE(frm2_->size(), QSize(790, 400));
    QCOMPARE(frm2_->geometry().topLeft(), first.topLeft());
  }
};

QTEST_MAIN(ColoursAndAuthorTest)
#include "colours_and_author_test.moc"
