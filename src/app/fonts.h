#pragma once
// The faces and sizes of the program's fonts on this system: the layouts name Windows faces in
// points at 96 dpi, which Qt gets as installed faces in pixels.
#include <QFont>
#include <QString>

namespace fieldlab::app {

// Registers the stand-ins for "MS Sans Serif" and "Arial"; safe to call more than once.
void InstallFontSubstitutions();

// Point size as pixel height at 96 dpi: 8 pt = 11 px, 7 = 9, 12 = 16, 14 = 19, 15 = 20.
int PointsToPixels(int points);

QFont MakeFont(const QString& family, int points, bool bold = false, bool italic = false);

}  // namespace fieldlab::app
