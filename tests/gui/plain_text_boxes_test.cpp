// SPDX-License-Identifier: MIT
// Every box shows its text as plain text and whole: markup a student typed shows as typed (never
// as a heading, never loading a file), and a NUL shows as the replacement character instead of
// ending the text.
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <string>

#include "app/qt_dialogs.h"
#include "next_modal.h"
#include "platform/numbers.h"
#include "window_fixture.h"

using fieldlab::app::QtDialogs;
using fieldlab::testing::DialogCall;
using fieldlab::testing::OnNextModal;
using fieldlab::testing::ScriptedDialogs;
using fieldlab::testing::WindowFixture;
namespace platform = fieldlab::platform;

namespace {

enum class Box { Message, Ask, Input, Error };

}  // namespace

Q_DECLARE_METATYPE(Box)

class PlainTextBoxesTest : public QObject, private WindowFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { platform::SetDecimalSeparator(','); }
  void cleanup() { frm_.reset(); }

  void EveryBoxShowsItsTextAsPlainTextAndWhole_data() {
    QTest::addColumn<Box>("box");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("shown");
    const struct {
      const char* name;
      QByteArray text;
      QString shown;
    } texts[] = {
        {"heading", "<h1>BIG</h1>", "<h1>BIG</h1>"},
        {"image", "<img src=\"/etc/hostname\">", "<img src=\"/etc/hostname\">"},
        {"NUL",
         QByteArray("'1\0"
                    "5'",
                    5),
         QStringLiteral("'1\uFFFD5'")},
    };
    const struct {
      const char* name;
      Box box;
    } boxes[] = {{"message", Box::Message},
                 {"question", Box::Ask},
                 {"input box", Box::Input},
                 {"error box", Box::Error}};
    for (const auto& box : boxes) {
      for (const auto& text : texts) {
        // The error box adds a full stop.
        const QString shown = text.shown + (box.box == Box::Error ? "." : "");
        QTest::addRow("%s, %s", box.name, text.name) << box.box << text.text << shown;
      }
    }
  }
  void EveryBoxShowsItsTextAsPlainTextAndWhole() {
    QFETCH(Box, box);
    QFETCH(QByteArray, text);
    QFETCH(QString, shown);
    QtDialogs dialogs;
    QStringList labels;
    bool plain = false;
    OnNextModal([&](QWidget* modal) {
      for (QLabel* label : modal->findChildren<QLabel*>()) {
        labels << label->text();
        if (label->text() == shown) plain = label->textFormat() == Qt::PlainText;
      }
      qobject_cast<QDialog*>(modal)->reject();
    });
    const std::string typed(text.constData(), static_cast<std::size_t>(text.size()));
    switch (box) {
      case Box::Message:
        dialogs.ShowMessage(typed);
        break;
      case Box::Ask:
        dialogs.Ask(platform::AskKind::Confirmation, typed);
        break;
      case Box::Input:
        dialogs.InputBox("caption", typed, "");
        break;
      case Box::Error:
        dialogs.ShowError(typed);
        break;
    }
    QVERIFY2(labels.contains(shown), qPrintable(labels.join(" | ")));
    QVERIFY(plain);
  }

  void ANulTypedIntoABoxReachesTheErrorBoxWhole() {
    dialogs_ = ScriptedDialogs();
    QVERIFY(OpenWindow());
    Control<QLineEdit>("e1")->setText(
        QString::fromUtf8("1\0"
                          "5",
                          3));
    Control<QToolButton>("q1")->click();
    const auto errors = dialogs_.OfKind(DialogCall::Kind::Error);
    QCOMPARE(errors.size(), std::size_t{1});
    const char message[] =
        "'1\0"
        "5' is not a valid floating point value";
    QCOMPARE(errors[0].text, std::string(message, sizeof message - 1));
  }
};

QTEST_MAIN(PlainTextBoxesTest)
#include "plain_text_boxes_test.moc"
