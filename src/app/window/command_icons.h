// SPDX-License-Identifier: MIT
#pragma once
// The pictures of the command buttons, drawn in code: a bare system has no icon theme.
#include <QIcon>

namespace fieldlab::app {

QIcon OpenLayoutIcon();
QIcon SaveLayoutIcon();
QIcon SaveLayoutAsIcon();
QIcon UndoIcon();
QIcon RedoIcon();
QIcon ExportPictureIcon();
QIcon CopyPictureIcon();
QIcon PrintPictureIcon();
QIcon MeasurementsIcon();
QIcon TaskIcon();

}  // namespace fieldlab::app
