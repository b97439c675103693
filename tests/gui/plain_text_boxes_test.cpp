// SPDX-License-Identifier: MIT
// Every box shows its text as plain text and whole: markup a student typed shows as typed (never
// as a heading, never loading a file), and a NUL shows as the replacement character instead of
// ending the text.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <string>

#include "next_modal.h"
#include "platform/numbers.h"
#include "toolkit/qt_dialogs.h"
#include "window/layout_dialogs.h"
#include "window_fixture.h"

using fieldlab::app::QtDialogs;
using fieldlab::testing::DialogCall;
using fieldlab::testing::OnNextModal;
using fieldlab::testing::ScriptedDialogs;
using fieldlab::testing::WindowFixture;
namespace platform = fieldlab::platform;

namespace {

// Opens real boxes through QtDialogs and QtLayoutDialogs and reads the labels of whichever modal
// comes up. The calls return only once their box is closed, so a handler is registered with
// OnNextModal first; it copies what it sees into locals and closes the box, and the checks follow
// after the call. The last test goes through the main window instead, with scripted dialogs that
// record what they are asked to show.
enum class Box { Message, Ask, Input, Error };

}  // namespace

// Needed for Box to travel through QVariant in addColumn and QFETCH; the macro specialises a Qt
// template, so it stands at global scope.
Q_DECLARE_METATYPE(Box)

class PlainTextBoxesTest : public QObject, private WindowFixture {
  Q_OBJECT

 private slots:
  void initTestCase() { platform::SetDecimalSeparator(','); }
  // Runs after each test and data row, also when a check has failed, so no window outlives its
  // test.
  void cleanup() { frm_.reset(); }

  void EveryBoxShowsItsTextAsPlainTextAndWhole_data() {
    QTest::addColumn<Box>("box");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("shown");
    // The NUL row splits its literal since \0 directly before 5 would be read as the octal escape
    // \05. Its length is given as 5, for ', 1, NUL, 5 and ', because a length found by scanning
    // would stop at 2.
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
    // Collects the labels into a list for the failure message; plain can turn true only on a label
    // whose text matches exactly. Closing through QDialog::reject suits both the message boxes and
    // the input dialog.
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

  // The two questions about files name them: the close question and the file dialog's own
  // question whether to replace a file.
  void FileNamesInQuestionsShowAsTyped_data() {
    QTest::addColumn<bool>("close_question");
    QTest::newRow("close question") << true;
    QTest::newRow("replace question") << false;
  }
  void FileNamesInQuestionsShowAsTyped() {
    QFETCH(bool, close_question);
    QTemporaryDir folder;
    const QString name = QStringLiteral("<font size=7>a.fieldlab");
    const QString path = QDir(folder.path()).filePath(name);
    // The file has to exist, or the file dialog would accept the name without asking.
    QFile existing(path);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    fieldlab::app::QtLayoutDialogs files;
    bool asked = false;
    bool plain = false;
    auto answer_no = [&](QWidget* modal) {
      for (QLabel* label : modal->findChildren<QLabel*>()) {
        if (!label->text().contains(name)) continue;
        asked = true;
        plain = label->textFormat() == Qt::PlainText;
      }
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        box->button(close_question ? QMessageBox::Cancel : QMessageBox::No)->click();
      }
    };
    if (close_question) {
      OnNextModal(answer_no);
      QCOMPARE(files.AskSaveChanges(nullptr, path),
               fieldlab::app::LayoutDialogs::SaveChanges::Cancel);
    } else {
      // Accepting the file dialog on the existing file asks; No keeps the dialog open.
      QString chosen = QStringLiteral("not asked");
      OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        dialog->selectFile(path);
        // Registered before accept is called, because the question opens inside accept.
        OnNextModal([&, dialog](QWidget* question) {
          answer_no(question);
          // No leaves the file dialog open, so it is rejected from a zero timer once this handler
          // is through; otherwise SaveFileName would not return.
          QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        });
        // Queued so that this handler ends before the question starts its own event loop, and
        // called by name because QFileDialog::accept is protected.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
      });
      chosen = files.SaveFileName(nullptr, path);
      QCOMPARE(chosen, QString());
    }
    QVERIFY(asked);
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
    // The expected text keeps the raw NUL: the scripted dialogs record the string before any box
    // replaces it. sizeof counts the literal's closing NUL, hence the minus one below.
    const char message[] =
        "'1\0"
        "5' is not a valid floating point value";
    QCOMPARE(errors[0].text, std::string(message, sizeof message - 1));
  }
};

QTEST_MAIN(PlainTextBoxesTest)
#include "plain_text_boxes_test.moc"
