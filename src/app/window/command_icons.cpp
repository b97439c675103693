// SPDX-License-Identifier: MIT
#include "window/command_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include "window/button_pictures.h"

namespace fieldlab::app {

namespace {

constexpr int kSide = kPictureSide;  // each picture is drawn on a 16 x 16 grid

// A line of width 1 is centred on its coordinates, so shapes placed on halves fill whole pixels at
// ratio 1: an edge at 1.5 covers 1 to 2.
QPen Outline(const QColor& colour, qreal width = 1) {
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Floppy(QPainter& p) {
  p.setPen(Outline(QColor(20, 40, 110)));
  p.setBrush(QColor(50, 90, 190));
  p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4, 2, 8, 5));  // the label
  p.setBrush(QColor(200, 205, 215));
  p.drawRect(QRectF(5, 10, 6, 4.5));  // the shutter
  // The body's blue again, so this reads as a hole in the shutter.
  p.setBrush(QColor(50, 90, 190));
  p.drawRect(QRectF(6, 11, 1.5, 2.5));
}

// A bent arrow: from the right, over the top, down to the left; mirrored for redo.
void BentArrow(QPainter& p, bool mirrored) {
  if (mirrored) {
    // Together these turn x into 16 - x, so the arc's start at 13.5 goes to 2.5. The transform
    // stays on the painter, and anything drawn afterwards would be mirrored too.
    p.translate(kSide, 0);
    p.scale(-1, 1);
  }
  const QColor colour(30, 110, 40);
  QPainterPath arc;
  arc.moveTo(13.5, 13);
  // Ends at (4, 8), inside the triangle drawn below, which hides the joint.
  arc.cubicTo(13.5, 4, 6, 3, 4, 8);
  p.setPen(Outline(colour, 2));
  // A brush left on would fill the open arc as if its ends were joined.
  p.setBrush(Qt::NoBrush);
  p.drawPath(arc);
  p.setPen(Outline(colour));
  p.setBrush(colour);
  p.drawPolygon(QPolygonF({QPointF(1, 5.5), QPointF(7, 8.5), QPointF(2, 11.5)}));
}

void Sheet(QPainter& p, const QRectF& place) {
  p.setPen(Outline(QColor(90, 90, 90)));
  p.setBrush(Qt::white);
  p.drawRect(place);
  p.setPen(Outline(QColor(150, 170, 220)));
  // The lines start 3 below the top and stop short of the bottom edge by more than 1. A sheet from
  // 1.5 to 11.5 gets lines at 4.5, 7 and 9.5; one only 5 high gets a single line.
  for (qreal y = place.top() + 3; y < place.bottom() - 1; y += 2.5) {
    p.drawLine(QPointF(place.left() + 2, y), QPointF(place.right() - 2, y));
  }
}

}  // namespace

QIcon OpenLayoutIcon() {
  return DrawnPicture([](QPainter& p) {
    p.setPen(Outline(QColor(120, 80, 10)));
    p.setBrush(QColor(230, 180, 60));
    p.drawPolygon(QPolygonF({QPointF(1.5, 3), QPointF(6, 3), QPointF(7.5, 4.5), QPointF(13.5, 4.5),
                             QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
    // The lighter front flap goes over the back of the folder and hides its lower part.
    p.setBrush(QColor(250, 215, 110));
    p.drawPolygon(
        QPolygonF({QPointF(1.5, 13.5), QPointF(4, 7), QPointF(15, 7), QPointF(13.5, 13.5)}));
  });
}

QIcon SaveLayoutIcon() {
  return DrawnPicture(Floppy);
}

QIcon SaveLayoutAsIcon() {
  return DrawnPicture([](QPainter& p) {
    Floppy(p);
    // A pencil across the corner: another name.
    p.setPen(Outline(QColor(120, 60, 0), 3));
    p.drawLine(QPointF(9, 14.5), QPointF(14.5, 9));
    // The narrower stroke leaves (3 - 1.6) / 2 = 0.7 of the dark one showing along each side as
    // the pencil's edge.
    p.setPen(Outline(QColor(250, 170, 40), 1.6));
    p.drawLine(QPointF(9.3, 14.2), QPointF(14.2, 9.3));
  });
}

QIcon UndoIcon() {
  return DrawnPicture([](QPainter& p) { BentArrow(p, false); });
}

QIcon RedoIcon() {
  return DrawnPicture([](QPainter& p) { BentArrow(p, true); });
}

QIcon ExportPictureIcon() {
  return DrawnPicture([](QPainter& p) {
    p.setPen(Outline(QColor(70, 70, 70)));
    p.setBrush(QColor(170, 215, 250));
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 160, 60));
    p.drawPolygon(QPolygonF(
        {QPointF(2, 13), QPointF(6, 7), QPointF(9, 10.5), QPointF(11, 8.5), QPointF(14, 13)}));
    p.setBrush(QColor(250, 210, 40));
    p.drawEllipse(QPointF(11.5, 5.5), 1.6, 1.6);
  });
}

QIcon CopyPictureIcon() {
  return DrawnPicture([](QPainter& p) {
    Sheet(p, QRectF(1.5, 1.5, 8.5, 10));
    // Drawn second, its white fill hides the corner of the first sheet and puts this one in front.
    Sheet(p, QRectF(6, 5, 8.5, 10));
  });
}

QIcon PrintPictureIcon() {
  return DrawnPicture([](QPainter& p) {
    Sheet(p, QRectF(4.5, 1.5, 7, 5));
    p.setPen(Outline(QColor(60, 60, 60)));
    p.setBrush(QColor(170, 170, 175));
    // The order makes the depth: the body covers the foot of the upper sheet, which ends at 6.5,
    // and the lower sheet, starting at 10, then lies over the body.
    p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1.5, 1.5);
    Sheet(p, QRectF(4.5, 10, 7, 4.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 200, 60));
    p.drawEllipse(QPointF(12.5, 8), 0.8, 0.8);
  });
}

// A small table: a shaded row of headings over three rows of two columns, a needle of a meter
// in the corner.
QIcon MeasurementsIcon() {
  return DrawnPicture([](QPainter& p) {
    p.setPen(Outline(QColor(80, 80, 80)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 200, 240));
    // Starts at 2 because the frame's outline, centred on 1.5, reaches that far inwards.
    p.drawRect(QRectF(2, 2, 12, 3));
    p.setPen(Outline(QColor(120, 120, 120)));
    p.drawLine(QPointF(6.5, 2), QPointF(6.5, 14));
    // The first line closes the heading, the other two part the three rows.
    for (qreal y : {5.5, 8.5, 11.5}) p.drawLine(QPointF(2, y), QPointF(14, y));
    p.setPen(Outline(QColor(220, 30, 30), 1.4));
    p.drawLine(QPointF(8.5, 13), QPointF(13, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 30, 30));
    // The hub comes last, over the needle's lower end.
    p.drawEllipse(QPointF(8.5, 13), 1.2, 1.2);
  });
}

// A sheet on a clipboard, its clip on top.
QIcon TaskIcon() {
  return DrawnPicture([](QPainter& p) {
    p.setPen(Outline(QColor(110, 70, 20)));
    p.setBrush(QColor(200, 150, 80));
    p.drawRoundedRect(QRectF(2.5, 2, 11, 13), 1.2, 1.2);
    Sheet(p, QRectF(4, 4, 8, 9.5));
    p.setPen(Outline(QColor(70, 70, 70)));
    p.setBrush(QColor(190, 190, 195));
    // Drawn after the board, so that it covers the board's top edge at 2.
    p.drawRoundedRect(QRectF(5.5, 0.5, 5, 3), 1, 1);
  });
}

}  // namespace fieldlab::app
