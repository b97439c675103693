#include "app/toolkit_settings.h"

#include <QSettings>
#include <QString>

namespace fieldlab::app {

void KeepToolkitSettingsAway() {
  // /dev/null is a file, so nothing can be made under it: the settings fail to save, quietly.
  const QString nowhere = QStringLiteral("/dev/null");
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

}  // namespace fieldlab::app
