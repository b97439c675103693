// SPDX-License-Identifier: MIT
#include "window/button_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <functional>

namespace fieldlab::app {

// The callback runs twice, each time on a fresh painter, so it may leave the painter's state
// changed. It always draws in units from 0 to 16: at ratio 2 the pixmap has 32 pixels a side and
// the painter scales.
QIcon DrawnPicture(const std::function<void(QPainter&)>& draw) {
  QIcon icon;
  for (const int ratio : {1, 2}) {
    QPixmap pixmap(kPictureSide * ratio, kPictureSide * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QIcon ClearPicture() {
  return DrawnPicture([](QPainter& p) {
    // The line it has wiped.
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawLine(QPointF(1, 14.5), QPointF(15, 14.5));
    // The eraser, tilted, its rubber end down on the line.
    p.translate(8, 8);
    // Turns the left end, with the rubber, downwards: the corner (-7, 3) lands near (4.6, 14.8),
    // on the wiped line at 14.5.
    p.rotate(-40);
    const QRectF body(-7, -3, 14, 6);
    const QRectF rubber(-7, -3, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 110, 220));
    p.drawRect(body);
    p.setBrush(QColor(235, 90, 110));
    p.drawRect(rubber);
    p.setPen(QPen(QColor(40, 40, 60), 1));
    p.setBrush(Qt::NoBrush);
    // Outlined last, over both fills.
    p.drawRect(body);
  });
}

QIcon HelpPicture() {
  return DrawnPicture([](QPainter& p) {
    p.setPen(QPen(QColor(0, 60, 150), 1));
    p.setBrush(QColor(30, 110, 220));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the sign in proportion to the disc at any screen dpi.
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, kPictureSide, kPictureSide), Qt::AlignCenter, QStringLiteral("?"));
  });
}

}  // namespace fieldlab::app
