// SPDX-License-Identifier: MIT
#pragma once
// Reading a layout file from disk, for the window and for the command line alike.
#include <QString>
#include <variant>

#include "layout/layout.h"

namespace fieldlab::app {

// The layout of the file, or why it is not opened (in Russian, naming the file, as the window's
// error box says it). A file over the size limit is never read.
std::variant<layout::Layout, QString> ReadLayoutFile(const QString& path);

}  // namespace fieldlab::app
