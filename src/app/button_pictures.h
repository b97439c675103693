// SPDX-License-Identifier: MIT
#pragma once
// The pictures of the "&Новый" and "&и   АВТОР" buttons: an eraser over a wiped line (the board is
// cleared) and a question mark in a blue disc (the help).
#include <QIcon>

namespace fieldlab::app {

QIcon ClearPicture();
QIcon HelpPicture();

}  // namespace fieldlab::app
