// SPDX-License-Identifier: MIT
#pragma once
// Acting on a modal dialog the code under test opens and waits on.
#include <QApplication>
#include <QTimer>
#include <functional>

namespace fieldlab::testing {

// Runs `act` on the next modal dialog once it is open.
inline void OnNextModal(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(modal);
  });
  timer->start(1);
}

}  // namespace fieldlab::testing
