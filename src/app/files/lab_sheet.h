// SPDX-License-Identifier: MIT
#pragma once
// The lab sheet a student hands in: one A4 page in landscape with the board at true scale (a
// grid step of 10 mm, so that it lies over the physical model's drawing), the heading with the
// task and the names, and the table of the 84 points with the measured values and the summary.
#include <QByteArray>
#include <QDate>
#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QSize>
#include <QString>
#include <QStringList>

#include "lab/table.h"
#include "session/session.h"

namespace fieldlab::app {

// The board's pixel on paper: 30 pixels between nodes make 10 mm.
inline constexpr double kSheetMillimetresPerPixel = 1.0 / 3;

// The window's client area as it opens, whose board the sheet shows whatever the window's size.
inline constexpr QSize kSheetClientArea(643, 439);

// What the sheet shows, gathered before anything is printed.
struct LabSheet {
  // The board of the window's client area, with the marks when shown, in the window's pixels:
  // recorded drawing, replayed as vectors with real texts.
  QPicture board;
  QString title;        // "Лист отчёта"
  QStringList heading;  // the names, the file, the date, the inputs: one line each
  QString task;         // the teacher's task; lines may follow each other
  lab::Table table;
};

// A4 in landscape, without the printer's margins: the sheet keeps its own.
QPageLayout LabSheetPage();

// The sheet of the session now. It solves and draws as a redraw does; the errors of that
// propagate and no sheet comes of it.
LabSheet MakeLabSheet(session::Session& session, QDate date);

// Paints the sheet on the painter's device, whose (0, 0) is the paper's corner, at the device's
// resolution: the board's scale does not depend on the size of the device.
void PaintLabSheet(QPainter& painter, const LabSheet& sheet);

// The sheet as a PDF document of one page of LabSheetPage().
QByteArray LabSheetPdf(const LabSheet& sheet);

}  // namespace fieldlab::app
