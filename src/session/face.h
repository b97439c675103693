// SPDX-License-Identifier: MIT
#pragma once
// What a session needs of the face that shows it (a window, a web page, the command line): where
// the board is drawn, how changes reach the user, and how files are written. Questions and
// messages go through platform::Dialogs.
#include <string>
#include <string_view>

#include "field/controls.h"
#include "platform/canvas.h"

namespace fieldlab::session {

class Face {
 public:
  virtual ~Face() = default;
  // The canvas that stands for the window's client area, ready for a redraw.
  virtual platform::Canvas& BoardCanvas() = 0;
  // What the drawing so far put on the surface is to be shown now.
  virtual void ShowSurface() = 0;
  // The session put a whole layout into its inputs (an opened file, its undo or redo): the
  // controls are to show every text and switch. A face that reports its controls' changes back
  // meanwhile may: the session only takes the texts then.
  virtual void ShowInputs(const field::Controls& inputs) = 0;
  // The same for the text of fa1 alone (the undo of a reset by typing, fa1 falling back to 0).
  virtual void ShowBusText(const std::string& text) = 0;
  // The line under the board has a new text.
  virtual void ShowReadout(const std::string& text) = 0;
  // The layout's name or modified mark, or what undo and redo can do, may have changed.
  virtual void Refresh() = 0;
  // The table of measured values may have changed: a new solve, a measurement, an opened file.
  virtual void ShowMeasurements() {}
  // An opened layout carries the teacher's task: the face shows its text.
  virtual void ShowTask(const std::string& /*task*/) {}
};

class Files {
 public:
  virtual ~Files() = default;
  // The report of the 84 points: replaces potenc.txt where this face keeps it, whole or not at
  // all, and returns the name to show for it. Raises platform::Error saying why it failed.
  virtual std::string WriteReport(std::string_view bytes) = 0;
  // A layout file under a name the face chose, whole or not at all. Raises platform::Error whose
  // message says why, in words that follow "Схема не сохранена в «…»: ".
  virtual void WriteLayout(const std::string& name, std::string_view bytes) = 0;
};

}  // namespace fieldlab::session
