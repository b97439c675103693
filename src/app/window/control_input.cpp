// SPDX-License-Identifier: MIT
#include "window/control_input.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPushButton>
#include <QWidget>

namespace fieldlab::app {

namespace {

// Makes Enter click a focused push button: ClickOnEnter puts an event filter on the button, which
// swallows the plain key press and clicks instead. KeepMouseOnControl stops unused mouse events
// from rising to the parent.
class EnterClicks : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that flag is dropped first; Ctrl+Enter still
    // passes through.
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
    if (!enter || held != Qt::NoModifier) return QObject::eventFilter(watched, event);
    // One click per press of the key, not one per repeat while it is held.
    if (!key->isAutoRepeat()) static_cast<QPushButton*>(watched)->click();
    return true;
  }
};

}  // namespace

void KeepMouseOnControl(QWidget* control) {
  control->setAttribute(Qt::WA_NoMousePropagation);
}

void ClickOnEnter(QWidget* control) {
  // The filter casts to QPushButton unchecked, so other widgets get none.
  if (qobject_cast<QPushButton*>(control) == nullptr) return;
  control->installEventFilter(new EnterClicks(control));
}

}  // namespace fieldlab::app
