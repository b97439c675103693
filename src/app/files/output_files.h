// SPDX-License-Identifier: MIT
#pragma once
// The files the user names, written from the desktop where their names point, and why one was
// not, in Russian: every save, picture, printout and the report of -o says it the same way.
#include <QString>
#include <string_view>

#include "report/whole_file.h"

namespace fieldlab::app {

// The window never waits for a reader that is not there; the command line does, as a shell's
// redirection would.
enum class Writer { kWindow, kCommandLine };

// Writes bytes where path points (see report::WriteNamedOutput). Raises report::WriteError.
void WriteUserFile(const QString& path, std::string_view bytes, Writer writer);

// Why a write failed, as the end of a sentence that names the file: "нет папки «/home/a/нет»".
QString WhyNotWritten(const report::WriteError& error);

}  // namespace fieldlab::app
