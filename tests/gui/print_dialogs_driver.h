// SPDX-License-Identifier: MIT
#pragma once
// Driving the print preview and the print dialog it opens, as a user would.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace fieldlab::testing {

// Runs act on the print dialog the preview opens from its print button, once it is shown.
inline void OnPrintDialog(std::function<void(QPrintDialog*)> act) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(dialog);
  });
  timer->start(1);
}

// Presses the preview's print button once the preview is open.
inline void OnPreviewPrint() {
  QTimer::singleShot(0, [] {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    QVERIFY(preview);
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : preview->findChildren<QAction*>()) {
      if (action->text() == print) return action->trigger();
    }
    QFAIL("no print button");
  });
}

}  // namespace fieldlab::testing
