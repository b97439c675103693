// SPDX-License-Identifier: MIT
#pragma once
// The main window on scripted dialogs, and what the window tests ask of it: a control by its
// object name, a pixel of the surface, a mouse stroke.
#include <QCoreApplication>
#include <QtTest>
#include <memory>

#include "platform/numbers.h"
#include "scripted_dialogs.h"
#include "window/main_window.h"

namespace fieldlab::testing {

// A control of `window` by its object name; a missing one ends the run with its name.
template <typename T = QWidget>
T* FindControl(const QWidget& window, const char* name) {
  T* widget = window.findChild<T*>(name);
  if (!widget) qFatal("no control %s", name);
  return widget;
}

// The decimal separator for a scope; the one before comes back however the scope ends, an early
// failing check included.
class SeparatorScope {
 public:
  explicit SeparatorScope(char separator) : before_(platform::DecimalSeparator()) {
    platform::SetDecimalSeparator(separator);
  }
  ~SeparatorScope() { platform::SetDecimalSeparator(before_); }
  SeparatorScope(const SeparatorScope&) = delete;
  SeparatorScope& operator=(const SeparatorScope&) = delete;

 private:
  char before_;
};

class WindowFixture {
 protected:
  // A new window on dialogs_ as they are scripted now, shown and painted; false when it never
  // appeared.
  bool OpenWindow(app::Tfrm2* author = nullptr) {
    frm_ = std::make_unique<app::Tfrm>(&dialogs_);
    if (author) frm_->SetAuthorWindow(author);
    frm_->show();
    if (!QTest::qWaitForWindowExposed(frm_.get())) return false;
    QCoreApplication::processEvents();
    return true;
  }
  // The same on dialogs with nothing scripted.
  bool OpenNewWindow() {
    dialogs_ = ScriptedDialogs();
    return OpenWindow();
  }

  template <typename T = QWidget>
  T* Control(const char* name) const {
    return FindControl<T>(*frm_, name);
  }
  float Fixed(int row, int col) const { return frm_->State().FixedPotential[row][col]; }
  QRgb Pixel(int x, int y) const { return frm_->Surface().Image().pixel(x, y); }
  // How many pixels of the board's rows (y 100 to 399) have this colour.
  int BoardPixels(QRgb colour) const {
    const QImage image = frm_->Surface().Image();
    int count = 0;
    for (int y = 100; y < 400; ++y) {
      for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
    }
    return count;
  }
  // Press at `from`, release at `to`; the events the release leaves queued are not yet handled.
  void Stroke(QPoint from, QPoint to, Qt::KeyboardModifiers held = {}) const {
    QTest::mousePress(&frm_->Board(), Qt::LeftButton, held, from);
    QTest::mouseRelease(&frm_->Board(), Qt::LeftButton, held, to);
  }

  ScriptedDialogs dialogs_;
  std::unique_ptr<app::Tfrm> frm_;  // after dialogs_, which it points to
};

}  // namespace fieldlab::testing
