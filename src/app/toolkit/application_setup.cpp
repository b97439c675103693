// SPDX-License-Identifier: MIT
#include "toolkit/application_setup.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QPalette>
#include <QSettings>
#include <QString>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

namespace fieldlab::app {

// The X11 window class, the desktop file and the icon all carry the program's name, so that
// task bars and docks match the window with fieldlab.desktop.
void SetIdentity() {
  QApplication::setApplicationName(QStringLiteral("fieldlab"));
  QGuiApplication::setDesktopFileName(QStringLiteral("fieldlab"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/fieldlab.svg")));
}

// The window's colours are part of its design (purple captions, the button face of the board):
// a dark desktop theme would leave them unreadable, and some styles ignore the palette, so both
// the style and its colours are fixed.
void UseDesignedLook() {
  QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
  if (style == nullptr) return;
  QApplication::setStyle(style);
  QApplication::setPalette(style->standardPalette());
}

// The program speaks Russian, whatever the user's locale, and so do the toolkit's dialogs.
void LoadToolkitTranslations() {
  auto* translator = new QTranslator(qApp);
  if (translator->load(QStringLiteral("qtbase_ru"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

// Nothing is kept between runs, but the toolkit keeps stores of its own: its colour and file
// dialogs save custom colours, history and the last folder into QtProject.conf of the user's
// configuration folder, and a desktop's native dialogs keep recent files and colours elsewhere.
// So the toolkit's own dialogs are used, and its user settings point below a file, where
// nothing can be read or created. (On Unix; elsewhere these settings live in the registry or
// in preferences, which this does not reach.)
void KeepToolkitStoresAway() {
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  const QString nowhere = QStringLiteral("/dev/null");
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

void SetUpApplication() {
  SetIdentity();
  UseDesignedLook();
  LoadToolkitTranslations();
  KeepToolkitStoresAway();
}

}  // namespace fieldlab::app
