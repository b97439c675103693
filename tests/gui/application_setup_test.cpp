// SPDX-License-Identifier: MIT
// What the application sets up at start-up: the look it was designed with under any desktop
// theme, the toolkit's dialogs in Russian with the program's own texts as they are, and the
// program's name and icon.
#include "toolkit/application_setup.h"

#include <QApplication>
#include <QColorDialog>
#include <QIcon>
#include <QInputDialog>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "next_modal.h"
#include "platform/numbers.h"
#include "toolkit/qt_dialogs.h"
#include "window_fixture.h"

using fieldlab::app::QtDialogs;
using fieldlab::testing::OnNextModal;
using fieldlab::testing::ScriptedDialogs;
using fieldlab::testing::WindowFixture;
namespace app = fieldlab::app;
namespace platform = fieldlab::platform;

namespace {

// The colours of a dark desktop theme.
QPalette DarkPalette() {
  QPalette dark(QColor(53, 53, 53), QColor(45, 45, 45));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(role, QColor(230, 230, 230));
  }
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  return dark;
}

}  // namespace

class ApplicationSetupTest : public QObject, private WindowFixture {
  Q_OBJECT

 private:
  QImage designed_;  // the window on a desktop without a theme

  QImage Look() {
    dialogs_ = ScriptedDialogs();
    if (!OpenWindow()) return QImage();
    const QImage look = frm_->grab().toImage();
    frm_.reset();
    return look;
  }

 private slots:
  void initTestCase() {
    platform::SetDecimalSeparator(',');
    QApplication::setCursorFlashTime(0);  // a caret that does not blink between two pictures
    designed_ = Look();
    QVERIFY(!designed_.isNull());
  }

  void TheWindowKeepsItsDesignedLookUnderADarkTheme_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("dark_palette");
    QTest::newRow("dark colours") << "Fusion" << true;
    QTest::newRow("another style, dark colours") << "Windows" << true;
    QTest::newRow("Adwaita-Dark") << "Adwaita-Dark" << false;
  }
  void TheWindowKeepsItsDesignedLookUnderADarkTheme() {
    QFETCH(QString, style);
    QFETCH(bool, dark_palette);
    if (!QStyleFactory::keys().contains(style)) QSKIP("style not installed");
    // The desktop's theme is in place when the program starts.
    QApplication::setStyle(QStyleFactory::create(style));
    if (dark_palette) QApplication::setPalette(DarkPalette());
    app::UseDesignedLook();
    const QImage look = Look();
    QVERIFY(look == designed_);
  }

  void TheToolkitsDialogsSpeakRussianAndTheProgramsTextsStay() {
    app::LoadToolkitTranslations();
    QtDialogs dialogs;
    QStringList seen;
    auto buttons = [&seen](QWidget* modal) {
      seen << modal->windowTitle();
      for (QAbstractButton* button : modal->findChildren<QPushButton*>()) seen << button->text();
      qobject_cast<QDialog*>(modal)->reject();
    };
    OnNextModal(buttons);
    dialogs.Ask(platform::AskKind::Warning, "?");
    QCOMPARE(seen, QStringList({"Warning", "&Да", "&Нет"}));
    seen.clear();
    OnNextModal(buttons);
    dialogs.InputBox("НУЖЕН ПОТЕНЦИАЛ ЭТОЙ ТОЧКИ!!!", "?", "");
    QCOMPARE(seen, QStringList({"НУЖЕН ПОТЕНЦИАЛ ЭТОЙ ТОЧКИ!!!", "OK", "Отмена"}));
    seen.clear();
    OnNextModal([&seen](QWidget* modal) {
      seen << modal->windowTitle();
      qobject_cast<QDialog*>(modal)->reject();
    });
    dialogs.ChooseColor();
    QCOMPARE(seen, QStringList({"Выбор цвета"}));
  }

  void TheProgramCarriesItsNameAndIcon() {
    app::SetIdentity();
    QCOMPARE(QApplication::applicationName(), QString("fieldlab"));  // the X11 window class
    QCOMPARE(QGuiApplication::desktopFileName(), QString("fieldlab"));
    const QIcon icon = QApplication::windowIcon();
    for (int side : {16, 32, 64, 256}) {
      QCOMPARE(icon.pixmap(side).size(), QSize(side, side));  // drawn from the scalable picture
    }
    QVERIFY(OpenWindow());
    QCOMPARE(frm_->windowIcon().cacheKey(), icon.cacheKey());
  }
};

QTEST_MAIN(ApplicationSetupTest)
#include "application_setup_test.moc"
