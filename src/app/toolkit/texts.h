// SPDX-License-Identifier: MIT
#pragma once
// The program's texts are UTF-8 in the sources; the toolkit takes them as QString.
#include <QString>

namespace fieldlab::app {

inline QString Text(const char* utf8) {
  return QString::fromUtf8(utf8);
}

}  // namespace fieldlab::app
