// SPDX-License-Identifier: MIT
#include "files/desktop_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include "platform/errors.h"
#include "report/report.h"
#include "toolkit/texts.h"

namespace fieldlab::app {

std::string DesktopFiles::WriteReport(std::string_view bytes) {
  const QFileInfo written(report::WriteValuesHere(bytes));
  return QDir::toNativeSeparators(written.absoluteFilePath()).toStdString();
}

void DesktopFiles::WriteLayout(const std::string& name, std::string_view bytes) {
  auto refuse = [](const QString& why, const QString& detail) {
    QString text = why;
    // A write cut short by a full disk leaves no cause of its own.
    if (!detail.isEmpty() && detail != QStringLiteral("Unknown error")) {
      text += Text(" (") + detail + Text(")");
    }
    throw platform::IoError(text.toStdString());
  };
  // A new file renamed over the old one: a failed save leaves the old file as it was.
  QSaveFile file(QString::fromStdString(name));
  if (!file.open(QIODevice::WriteOnly)) {
    refuse(Text("файл не создаётся: папки нет, она только для чтения или файл защищён от записи"),
           file.errorString());
  }
  const qint64 size = static_cast<qint64>(bytes.size());
  // The flush is asked for by itself: commit would rename a file whose last write failed
  // (a full disk) over the old one.
  if (file.write(bytes.data(), size) != size || !file.flush() || !file.commit()) {
    if (file.error() == QFileDevice::RenameError) {
      refuse(Text("прежний файл не удалось заменить новым"), file.errorString());
    }
    refuse(Text("запись не удалась: нет места на диске или сбой носителя"), file.errorString());
  }
}

}  // namespace fieldlab::app
