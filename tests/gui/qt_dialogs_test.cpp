// SPDX-License-Identifier: MIT
#include "toolkit/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "next_modal.h"

using fieldlab::app::QtDialogs;
using fieldlab::testing::OnNextModal;
namespace platform = fieldlab::platform;

namespace {

// Answers the boxes of QtDialogs from handlers registered with OnNextModal just before each call,
// and checks what the box showed and, where there is one, the call's result. A handler copies
// title, text, icon or colour into locals while the box is alive, then closes it; the comparisons
// come after the call, when the box is gone. The cast below ends the whole run with qFatal when
// some other widget comes up, so handlers can use its result without checking for null.
QMessageBox* AsBox(QWidget* widget) {
  auto* box = qobject_cast<QMessageBox*>(widget);
  if (!box) qFatal("not a message box");
  return box;
}

}  // namespace

class QtDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void MessageAndErrorBoxes() {
    QtDialogs dialogs;
    QString title, text;
    QMessageBox::Icon icon{};
    auto capture = [&](QWidget* widget) {
      QMessageBox* box = AsBox(widget);
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      box->button(QMessageBox::Ok)->click();
    };
    // One registration serves one modal, so capture is registered again before the second box.
    OnNextModal(capture);
    dialogs.ShowMessage("одна\rдве");
    QCOMPARE(title, QStringLiteral("ТОЭ"));
    // A lone carriage return counts as a line break and comes out as a newline.
    QCOMPARE(text, QStringLiteral("одна\nдве"));
    QCOMPARE(icon, QMessageBox::NoIcon);

    OnNextModal(capture);
    dialogs.ShowError("Floating point overflow");
    QCOMPARE(title, QStringLiteral("ТОЭ"));
    QCOMPARE(text, QStringLiteral("Floating point overflow."));
    QCOMPARE(icon, QMessageBox::Critical);
  }

  // No box is larger than the screen: a text too long for it is cut in the middle, and the whole
  // of it is behind the details button.
  void BoxesFitTheScreen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    // One word with no place to break strains the width, the 3000 lines below strain the height.
    QTest::newRow("a word of 32767 characters") << QString(32767, QLatin1Char('x')) << false;
    QTest::newRow("3000 lines") << QStringLiteral("строка\n").repeated(3000) << false;
    QTest::newRow("a short text") << QStringLiteral("Floating point overflow") << true;
  }
  void BoxesFitTheScreen() {
    QFETCH(QString, text);
    QFETCH(bool, whole);
    QtDialogs dialogs;
    QSize size;
    QRect screen;
    QString shown, details;
    OnNextModal([&](QWidget* widget) {
      QMessageBox* box = AsBox(widget);
      size = box->size();
      // The available area leaves out panels and task bars, so it can be a tighter limit than the
      // full screen.
      screen = box->screen()->availableGeometry();
      shown = box->text();
      details = box->detailedText();
      box->button(QMessageBox::Ok)->click();
    });
    dialogs.ShowError(text.toStdString());
    QVERIFY2(size.width() <= screen.width() && size.height() <= screen.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    const QString full = text + QLatin1Char('.');
    if (whole) {
      QCOMPARE(shown, full);
      QCOMPARE(details, QString());
    } else {
      QVERIFY(shown.contains(QChar(0x2026)));
      // Only the part before the ellipsis is compared with the start of the text; the details must
      // hold all of it, full stop included.
      QVERIFY(full.startsWith(shown.left(shown.indexOf(QChar(0x2026)))));
      QCOMPARE(details, full);
    }
  }

  void AskWithItsTitleIconAndButtons() {
    QtDialogs dialogs;
    QMessageBox::Icon icon{};
    QString title;
    bool yes_is_default = false;
    OnNextModal([&](QWidget* widget) {
      QMessageBox* box = AsBox(widget);
      icon = box->icon();
      title = box->windowTitle();
      yes_is_default = box->defaultButton() == box->button(QMessageBox::Yes);
      // Enter and Esc differ here: Yes is the default button, while Esc answers No.
      QTest::keyClick(box, Qt::Key_Escape);
    });
    QCOMPARE(dialogs.Ask(platform::AskKind::Warning, "?"), platform::Answer::No);
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(title, QStringLiteral("Warning"));
    QVERIFY(yes_is_default);

    OnNextModal([&](QWidget* widget) {
      QMessageBox* box = AsBox(widget);
      icon = box->icon();
      title = box->windowTitle();
      box->button(QMessageBox::Yes)->click();
    });
    QCOMPARE(dialogs.Ask(platform::AskKind::Confirmation, "?"), platform::Answer::Yes);
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(title, QStringLiteral("Confirm"));
  }

  void InputBoxGivesTheTextOrNothingOnCancel() {
    QtDialogs dialogs;
    QString caption, prompt;
    OnNextModal([&](QWidget* widget) {
      auto* input = qobject_cast<QInputDialog*>(widget);
      QVERIFY(input);
      caption = input->windowTitle();
      prompt = input->labelText();
      input->setTextValue(QStringLiteral("2,5"));
      input->accept();
    });
    QCOMPARE(dialogs.InputBox("Заголовок", "строка\rещё", ""), std::string("2,5"));
    QCOMPARE(caption, QStringLiteral("Заголовок"));
    QCOMPARE(prompt, QStringLiteral("строка\nещё"));

    OnNextModal([](QWidget* widget) {
      auto* input = qobject_cast<QInputDialog*>(widget);
      // Typed before the cancel, so that the empty result shows it was dropped.
      input->setTextValue(QStringLiteral("7"));
      input->reject();
    });
    QCOMPARE(dialogs.InputBox("c", "p", ""), std::string());
  }

  void ColourChooserKeepsWhatWasConfirmed() {
    QtDialogs dialogs;
    // Custom colours are static in QColorDialog and shared by the process, so the starting value
    // is read rather than assumed.
    const QColor custom_before = QColorDialog::customColor(0);
    QColor opened_on;
    auto choose = [&](QColor pick, QColor custom, bool ok) {
      // Only registers the handler; it runs after choose has returned, so the parameters are
      // captured by value and just opened_on, which lives in the test, by reference.
      OnNextModal([&opened_on, pick, custom, ok](QWidget* widget) {
        auto* chooser = qobject_cast<QColorDialog*>(widget);
        QVERIFY(chooser);
        // Read before setCurrentColor below changes it.
        opened_on = chooser->currentColor();
        // Stands in for the user editing a custom slot; it takes effect at once, so a cancel has
        // to put the old colour back.
        QColorDialog::setCustomColor(0, custom);
        chooser->setCurrentColor(pick);
        ok ? chooser->accept() : chooser->reject();
      });
    };
    choose(QColor(10, 20, 30), QColor(1, 2, 3), false);
    QCOMPARE(dialogs.ChooseColor(), std::optional<platform::TColor>());
    QCOMPARE(opened_on, QColor(Qt::black));
    QCOMPARE(QColorDialog::customColor(0), custom_before);

    // Still opens on black: the cancelled 10, 20, 30 was not remembered. Confirming keeps both the
    // choice and the custom colour.
    choose(QColor(10, 20, 30), QColor(4, 5, 6), true);
    QCOMPARE(dialogs.ChooseColor(), std::optional<platform::TColor>(platform::Rgb(10, 20, 30)));
    QCOMPARE(opened_on, QColor(Qt::black));
    QCOMPARE(QColorDialog::customColor(0), QColor(4, 5, 6));

    // Opens on the colour confirmed before; cancelling rolls slot 0 back from 7, 8, 9 to 4, 5, 6.
    choose(QColor(200, 0, 0), QColor(7, 8, 9), false);
    QCOMPARE(dialogs.ChooseColor(), std::optional<platform::TColor>());
    QCOMPARE(opened_on, QColor(10, 20, 30));
    QCOMPARE(QColorDialog::customColor(0), QColor(4, 5, 6));

    choose(QColor(0, 0, 200), QColor(4, 5, 6), false);
    dialogs.ChooseColor();
    QCOMPARE(opened_on, QColor(10, 20, 30));  // a cancelled choice does not move the start
  }
};

QTEST_MAIN(QtDialogsTest)
#include "qt_dialogs_test.moc"
