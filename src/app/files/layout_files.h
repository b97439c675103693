// SPDX-License-Identifier: MIT
#pragma once
// Reading a layout file from disk, for the window and for the command line alike.
#include <QByteArray>
#include <QString>
#include <variant>

namespace fieldlab::app {

// The bytes of a layout file, or why it is not opened (in Russian, naming the file, as the
// window's error box says it). A file over the size limit is never read.
std::variant<QByteArray, QString> ReadLayoutBytes(const QString& path);

}  // namespace fieldlab::app
