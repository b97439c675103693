// SPDX-License-Identifier: MIT
#include "files/output_files.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <system_error>

#include "report/named_output.h"
#include "toolkit/texts.h"

namespace fieldlab::app {

namespace {

// Passes the window's and the command line's output to the report writer and words its failures.
// Paths cross between Qt and the standard library in both directions: a name is converted to the
// system's own form before writing, and the path an error carries is converted back for the
// message. Whoever calls the write catches report::WriteError and asks for the sentence.
std::filesystem::path NativePath(const QString& path) {
#ifdef Q_OS_WIN
  return std::filesystem::path(path.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString Shown(const std::filesystem::path& path) {
#ifdef Q_OS_WIN
  // Wide characters both ways keep names that the system's narrow code page cannot express.
  return QDir::toNativeSeparators(QString::fromStdWString(path.native()));
#else
  return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

}  // namespace

void WriteUserFile(const QString& path, std::string_view bytes, Writer writer) {
  // Waiting for a reader is switched on for the command line alone; the remaining settings keep
  // their defaults.
  report::StreamWaits waits;
  waits.for_reader = writer == Writer::kCommandLine;
  report::WriteNamedOutput(NativePath(path), bytes, waits);
}

QString WhyNotWritten(const report::WriteError& error) {
  const QString where = Shown(error.where());
  // There is no default branch, so a compiler can warn when a new kind of failure has no text
  // here.
  switch (error.failure()) {
    case report::WriteFailure::kAccessDenied:
      return Text("нет доступа к «%1»").arg(where);
    case report::WriteFailure::kReadOnlyFile:
      return Text("файл защищён от записи");
    case report::WriteFailure::kReadOnlyFolder:
      return Text("в папку «%1» нельзя записывать").arg(where);
    case report::WriteFailure::kReadOnlyDisk:
      return Text("диск только для чтения");
    case report::WriteFailure::kFolderInTheWay:
      return Text("под этим именем уже есть папка");
    case report::WriteFailure::kNotAFile:
      return Text("это не обычный файл");
    case report::WriteFailure::kNoFolder:
      return Text("нет папки «%1»").arg(where);
    case report::WriteFailure::kNameTooLong:
      return Text("имя файла или путь к нему длиннее, чем допускает система");
    case report::WriteFailure::kLinkLoop:
      return Text("ссылки на этом пути ведут по кругу");
    case report::WriteFailure::kFileTooLarge:
      return Text("превышен предельный размер файла");
    case report::WriteFailure::kDiskFull:
      return Text("на диске не хватает места");
    case report::WriteFailure::kNotReplaced:
      return Text("прежний файл не удалось заменить новым");
    case report::WriteFailure::kNoReader:
      return Text("канал «%1» никто не читает").arg(where);
    case report::WriteFailure::kReaderGone:
      return Text("читающая сторона закрыла канал, не дочитав");
    case report::WriteFailure::kStalled:
      return Text("читающая сторона перестала принимать данные");
    case report::WriteFailure::kOther:
      break;
  }
  // The failure has no sentence of its own, so the system's message for the code is shown, decoded
  // from the local 8-bit encoding.
  return Text("ошибка записи (%1)")
      .arg(QString::fromLocal8Bit(std::system_category().message(error.code())));
}

}  // namespace fieldlab::app
