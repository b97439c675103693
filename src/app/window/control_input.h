// SPDX-License-Identifier: MIT
#pragma once
// How the main window's controls take the mouse and the keyboard.
class QWidget;

namespace fieldlab::app {

// A mouse press or release on a control stays with it: the toolkit would hand a press the control
// does not use (a right or middle click on a check box, a label, the group box) on to the window,
// where it would edit the board.
void KeepMouseOnControl(QWidget* control);

// Enter on a focused push button clicks it, as Space does.
void ClickOnEnter(QWidget* control);

}  // namespace fieldlab::app
