// SPDX-License-Identifier: MIT
#include "toolkit/fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <algorithm>

#include "platform/canvas.h"

namespace fieldlab::app {

namespace {
QString FirstInstalled(const QStringList& candidates) {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : candidates) {
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
  }
  return candidates.back();
}
}  // namespace

void InstallFontSubstitutions() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QFont::insertSubstitution(platform::kWindowFontName,
                            FirstInstalled({"Liberation Sans", "DejaVu Sans", "Sans Serif"}));
  QFont::insertSubstitution(platform::kPointNumberFontName,
                            FirstInstalled({"Liberation Sans", "DejaVu Sans", "Sans Serif"}));
}

int PointsToPixels(int points) {
  // As Windows does it: MulDiv(points, 96, 72), rounded half away from zero.
  const int scaled = points * 96;
  return scaled >= 0 ? (scaled + 36) / 72 : -((-scaled + 36) / 72);
}

QFont MakeFont(const QString& family, int points, bool bold, bool italic) {
  InstallFontSubstitutions();
  QFont font(family);
  font.setPixelSize(std::max(1, PointsToPixels(points)));
  font.setBold(bold);
  font.setItalic(italic);
  font.setStyleStrategy(QFont::PreferMatch);
  return font;
}

QFont BoardFont(const std::string& name, int points) {
  QFont font = MakeFont(QString::fromStdString(name), points);
  // Solid glyphs in the font colour on the brush-coloured cell, as the board has always looked.
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferMatch | QFont::NoAntialias));
  return font;
}

}  // namespace fieldlab::app
