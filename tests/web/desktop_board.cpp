// SPDX-License-Identifier: MIT
// The desktop's side of the page's pixel comparison: the main window opens a layout file and
// redraws as START does, exports its board as PNG at the density of its screen (QT_SCALE_FACTOR
// sets it), and prints the cells of the board's texts, as JSON rows of x, y, width and height.
//   desktop_board LAYOUT PICTURE.png
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QTest>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/numbers.h"
#include "toolkit/application_setup.h"
#include "toolkit/fonts.h"
#include "toolkit/qt_canvas.h"
#include "window/main_window.h"

namespace {

using namespace fieldlab;

// The window's canvas, noting where each text's cell went.
class CellCanvas : public app::QtCanvas {
 public:
  CellCanvas() : QtCanvas(QSize(643, 439)) {}
  std::string cells = "[";

 protected:
  int DrawText(int x, int y, const std::string& text) override {
    const int advance = RasterCanvas::DrawText(x, y, text);
    const QFontMetrics metrics(app::BoardFont(State().font.name, State().font.size));
    if (cells.size() > 1) cells += ',';
    cells += '[' + std::to_string(x) + ',' + std::to_string(y) + ',' + std::to_string(advance) +
             ',' + std::to_string(metrics.height()) + ']';
    return advance;
  }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 3) {
    std::fputs("usage: desktop_board LAYOUT PICTURE.png\n", stderr);
    return 2;
  }
  app::SetUpApplication();
  const QString point = QLocale::system().decimalPoint();
  platform::SetDecimalSeparator(point == QStringLiteral(",") ? ',' : '.');
  app::InstallFontSubstitutions();

  app::Tfrm frm;
  frm.show();
  QTest::qWait(50);
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) return 1;
  const QByteArray bytes = file.readAll();
  if (!frm.Session().OpenLayout(QFileInfo(file).absoluteFilePath().toStdString(),
                                std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
    return 1;
  }
  frm.q1Click();
  QTest::qWait(50);
  if (!frm.ExportPicture(QString::fromLocal8Bit(argv[2]))) return 1;

  CellCanvas canvas;
  frm.Session().DrawOn(canvas);
  std::printf("%s]\n", canvas.cells.c_str());
  return 0;
}
