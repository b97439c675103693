// SPDX-License-Identifier: MIT
// The toolkit's own dialogs, used as a student would, leave nothing in the user's configuration
// folder: custom colours live for one run, and file dialogs keep no history. The folder is
// checked once more after the application has ended, when the toolkit saves some of its stores.
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <memory>

#include "platform/numbers.h"
#include "toolkit/application_setup.h"
#include "window/main_window.h"
#include "window_fixture.h"

namespace app = fieldlab::app;
using fieldlab::testing::FindControl;

namespace {

QTemporaryDir* config_folder = nullptr;

QStringList Stored() {
  return QDir(config_folder->path())
      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Answers every modal dialog that opens while `run` runs.
void AnsweringModals(const std::function<void(QWidget*)>& answer,
                     const std::function<void()>& run) {
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) answer(modal);
  });
  timer.start(5);
  run();
}

}  // namespace

class ToolkitStoresTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { fieldlab::platform::SetDecimalSeparator(','); }

  void CustomColoursLiveForTheRunOnly() {
    auto frm = std::make_unique<app::Tfrm>();  // on the toolkit's own dialogs
    frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
    const QColor chosen(10, 20, 30);
    int chooser_opened = 0;
    AnsweringModals(
        [&](QWidget* modal) {
          if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->button(QMessageBox::Ok))->click();
          } else if (auto* chooser = qobject_cast<QColorDialog*>(modal)) {
            ++chooser_opened;
            chooser->setCurrentColor(chosen);
            const QString add =
                QCoreApplication::translate("QColorDialog", "&Add to Custom Colors");
            for (QPushButton* button : chooser->findChildren<QPushButton*>()) {
              if (button->text() == add) button->click();
            }
            chooser->accept();
          }
        },
        [&] { FindControl<QToolButton>(*frm, "Button4")->click(); });
    QCOMPARE(chooser_opened, 5);
    QCOMPARE(QColorDialog::customColor(0), chosen);  // kept for the rest of the run
    frm->close();
    frm.reset();
    QCOMPARE(Stored(), QStringList());
  }

  void FileDialogsKeepNoHistory() {
    QTemporaryDir shown;
    {
      QFileDialog dialog(nullptr, QString(), shown.path());
      QTimer::singleShot(50, &dialog, &QDialog::reject);
      dialog.exec();
    }
    QCOMPARE(Stored(), QStringList());
  }
};

int main(int argc, char** argv) {
  QTemporaryDir folder;
  if (!folder.isValid()) return 1;
  config_folder = &folder;
  qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
  int status = 0;
  {
    QApplication application(argc, argv);
    app::SetUpApplication();
    ToolkitStoresTest test;
    status = QTest::qExec(&test, argc, argv);
  }
  const QStringList left = Stored();
  if (!left.isEmpty()) {
    std::fprintf(stderr, "FAIL: after the end, the configuration folder holds %s\n",
                 qPrintable(left.join(QStringLiteral(", "))));
    return 1;
  }
  return status;
}

#include "toolkit_stores_test.moc"
