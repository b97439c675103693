// SPDX-License-Identifier: MIT
#include "files/layout_files.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include "layout/layout.h"
#include "toolkit/texts.h"

namespace fieldlab::app {

// Reads a layout file whole or answers with the reason it was refused, without throwing for it.
// Existence, kind and size are checked before the file is opened, and each refusal goes through
// one helper that names the file without its folder.
std::variant<QByteArray, QString> ReadLayoutBytes(const QString& path) {
  auto refuse = [&](const QString& why) {
    return Text("Схема «") + QFileInfo(path).fileName() + Text("» не открыта: ") + why;
  };
  const QFileInfo info(path);
  if (!info.exists()) return refuse(Text("такого файла нет"));
  if (!info.isFile()) return refuse(Text("это не обычный файл"));
  // The size is asked first, so that a huge file is never read.
  const qint64 limit = static_cast<qint64>(layout::kMaxFileBytes);
  if (info.size() > limit) {
    return refuse(Text("файл больше 1 МиБ (%1 байт)").arg(info.size()));
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return refuse(Text("файл не читается (%1)").arg(file.errorString()));
  }
  // The file may have grown since its size was asked; one byte beyond the limit is enough to
  // notice that.
  const QByteArray bytes = file.read(limit + 1);
  if (file.error() != QFileDevice::NoError) {
    return refuse(Text("файл не читается (%1)").arg(file.errorString()));
  }
  if (bytes.size() > limit) return refuse(Text("файл больше 1 МиБ"));
  return bytes;
}

}  // namespace fieldlab::app
