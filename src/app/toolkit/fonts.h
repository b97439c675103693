// SPDX-License-Identifier: MIT
#pragma once
// The faces and sizes of the program's fonts on this system: the layouts name Windows faces in
// points at 96 dpi, which Qt gets as installed faces in pixels.
#include <QFont>
#include <QString>
#include <string>

namespace fieldlab::app {

// Registers the stand-ins for "MS Sans Serif" and "Arial"; safe to call more than once.
void InstallFontSubstitutions();

// Point size as pixel height at 96 dpi: 8 pt = 11 px, 7 = 9, 12 = 16, 14 = 19, 15 = 20.
int PointsToPixels(int points);

QFont MakeFont(const QString& family, int points, bool bold = false, bool italic = false);

// A face the board's texts ask for by its Windows name and size in points, as the canvases
// draw and measure it.
QFont BoardFont(const std::string& name, int points);

}  // namespace fieldlab::app
