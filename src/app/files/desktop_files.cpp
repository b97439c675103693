// SPDX-License-Identifier: MIT
#include "files/desktop_files.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include "files/output_files.h"
#include "platform/errors.h"
#include "report/report.h"

namespace fieldlab::app {

// Hands the session's output to the file writers: the report's bytes come back as the full native
// path of the file written, while a layout's write failure is turned from report::WriteError into
// platform::IoError that carries the reason alone.
std::string DesktopFiles::WriteReport(std::string_view bytes) {
  const QFileInfo written(report::WriteValuesHere(bytes));
  return QDir::toNativeSeparators(written.absoluteFilePath()).toStdString();
}

void DesktopFiles::WriteLayout(const std::string& name, std::string_view bytes) {
  try {
    WriteUserFile(QString::fromStdString(name), bytes, Writer::kWindow);
  } catch (const report::WriteError& error) {
    // The session names the file around it.
    throw platform::IoError(WhyNotWritten(error).toStdString());
  }
}

}  // namespace fieldlab::app
