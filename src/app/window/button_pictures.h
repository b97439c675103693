// SPDX-License-Identifier: MIT
#pragma once
// The pictures of the "&Новый" and "&и   АВТОР" buttons: an eraser over a wiped line (the board is
// cleared) and a question mark in a blue disc (the help).
#include <QIcon>
#include <QPainter>
#include <functional>

namespace fieldlab::app {

// The side of a button's picture, in pixels at 96 dpi.
inline constexpr int kPictureSide = 16;

// A picture drawn (on a kPictureSide square) once for ordinary screens and once at twice the
// density, so it stays sharp on both.
QIcon DrawnPicture(const std::function<void(QPainter&)>& draw);

QIcon ClearPicture();
QIcon HelpPicture();

}  // namespace fieldlab::app
