// SPDX-License-Identifier: MIT
#pragma once
// One working session of the program, whatever face shows it: the field, the colours, the texts
// and switches, the stroke in progress, the history of grid changes, the layout's file and its
// modified mark, the readout line, and the rule that a failing redraw is reported once. The
// user's actions are its calls; each reports its own errors in the error box, as the one place
// that catches what leaves a handler.
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edit/mouse.h"
#include "field/colours.h"
#include "field/controls.h"
#include "field/state.h"
#include "lab/cells.h"
#include "lab/table.h"
#include "layout/layout.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "session/face.h"
#include "session/history.h"

namespace fieldlab::session {

// The three edit boxes: fa1, e1 and ed.
enum class Input { BusPotential, Accuracy, LineCount };
// The six check boxes and the choice of straight (rb1) or smoothed (rb2) equipotentials.
enum class Switch {
  PointNumbers,
  NodeValues,
  Guides,
  ForceLines,
  GraphPaper,
  Equipotentials,
  StraightLines
};

class Session {
 public:
  // The inputs start at the defaults of the current decimal separator.
  Session(Face& face, platform::Dialogs& dialogs, Files& files);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The start of a run: the buses from fa1, the start colours.
  void Begin();

  const field::Controls& Inputs() const { return inputs_; }
  field::State& State() { return state_; }
  const field::State& State() const { return state_; }
  field::Colours& Colours() { return colours_; }
  const field::Colours& Colours() const { return colours_; }
  const edit::Stroke& Stroke() const { return stroke_; }
  platform::Dialogs& Dialogs() { return dialogs_; }
  // How many redraws have run, from controls and from paints alike.
  int RedrawCount() const { return redraw_count_; }

  // START: the redraw.
  void Start();
  // An edit box's text changed. Typing a number into fa1 resets the grid to it. `box_undo`
  // tells that the box's own undo or redo put the text back: the text the grid was last reset
  // for then comes back with the grid as it is, not with a new reset.
  void TextChanged(Input which, const std::string& text, bool box_undo = false);
  // Typing in fa1 makes one step of the history until it ends: Enter, the focus leaving the box,
  // a redraw from START or a switch.
  void EndTyping();
  // A switch was clicked: on or off now, then the redraw.
  void SwitchChanged(Switch which, bool on);
  // "&Новый" and Esc: every node fixed by hand is freed, then the redraw.
  void New();
  // A mouse button pressed and released at a window pixel.
  void Press(edit::MouseButton button, edit::ShiftState shift, int x, int y);
  void Release(edit::MouseButton button, edit::ShiftState shift, int x, int y);
  // "печать значений в файл": the report of the last solve, then the readout names its file.
  void Report();
  // "цвета!": the colour dialogue.
  void ChooseColours();

  bool CanUndo() const { return history_.CanUndo(); }
  bool CanRedo() const { return history_.CanRedo(); }
  void Undo();
  void Redo();
  // Whether the next undo also puts back this text of fa1 (the reset that typing it made): the
  // box then leaves its own undo to the history.
  bool UndoPutsBackBusText(const std::string& text) const;
  const History& Steps() const { return history_; }

  // Layout files. The name is the file's full name, shown by its last part. Opening takes the
  // file's text; a fault is reported and nothing changes. The caller starts the redraw.
  bool OpenLayout(const std::string& name, std::string_view text);
  // Writes the layout through the face's files; false after the error box said why.
  bool SaveLayout(const std::string& name);
  layout::Layout CurrentLayout() const;
  // The file opened or saved last; empty before the first.
  const std::string& LayoutName() const { return layout_name_; }
  bool LayoutModified() const;

  // The lab sheet. The measured values, typed or pasted into the table; each change is one
  // step of the history. A text that is no number stays in its cell, marked, and is left out.
  const lab::Cells& Measured() const { return measured_; }
  // The table from the last solve.
  lab::Table MeasuredTable() const { return lab::MakeTable(state_, measured_); }
  void MeasuredTyped(int point, const std::string& text);
  // A block from the clipboard into the points from `first` down; false, with nothing changed,
  // after the error box said why.
  bool PasteMeasured(int first, std::string_view block);
  // The cells of these points emptied, as one step.
  void ClearMeasured(const std::vector<int>& points);
  // The marks of the measured points on the board: off at the start.
  bool MarksShown() const { return marks_; }
  void ShowMarks(bool on);
  // Who hands the sheet in and the teacher's task, as the layout file keeps them.
  const layout::Sheet& Sheet() const { return sheet_; }
  void SetNames(const std::string& student, const std::string& group, const std::string& variant);
  // The task key, or else the teacher's heading of the file, as a box shows it: a file's heading
  // of a thousand lines is cut to its first lines. Empty when there is none.
  std::string TaskText() const;

  // The redraw of a control on the face's surface, shown at once; its error propagates once
  // marked as reported.
  void Redraw();
  // The redraw of a paint from the system on the canvas given: the message to report when this
  // failure is to be reported, once until an input changes (the box may itself cover the board
  // and ask for the next paint).
  std::optional<std::string> PaintRedraw(platform::Canvas& canvas);
  // The redraw on another canvas (a picture file): errors propagate; the surface stays.
  void DrawOn(platform::Canvas& canvas);
  // The solve alone, as the report of a layout needs it; false after the error box said why.
  bool Solve();

  // Where the mouse is on the window, or nothing off it: the readout follows the node under it.
  void PointerAt(std::optional<platform::Point> at);
  // The text of the readout line now.
  const std::string& Readout() const { return readout_; }

  // Runs body; an error that leaves it is shown in the error box. For the face's own actions
  // (a picture file, the printer) as for the session's.
  template <typename Body>
  bool Guard(Body&& body) {
    try {
      body();
      return true;
    } catch (const std::exception& error) {
      dialogs_.ShowError(platform::MessageOf(error));
      return false;
    }
  }

 private:
  struct Before {
    field::Grid fixed;
    std::string bus_text;
  };
  // Runs an edit of the grid. Whatever it changed becomes one step, also when it ends in an
  // error (a reset that fails half-way has freed every node).
  template <typename Edit>
  decltype(auto) Record(GridEdit kind, Edit&& edit) {
    struct Pusher {
      Session& session;
      GridEdit kind;
      Before before;
      ~Pusher() { session.PushIfChanged(kind, before); }
    } pusher{*this, kind, {state_.FixedPotential, grid_text_}};
    return edit();
  }
  void PushIfChanged(GridEdit kind, const Before& before) noexcept;
  void BusTextTyped(const std::string& text);
  void Restore(const GridSide& side);
  void PutLayout(const layout::Layout& layout);
  // An input changed: the next failing redraw from a paint is worth a report again.
  void InputChanged() { failure_reported_ = false; }
  void UpdateReadout();
  void ChangeMeasured(std::vector<std::pair<int, lab::Cell>> cells);
  void PutMeasured(const std::vector<std::pair<int, lab::Cell>>& cells);
  // The picture of a redraw: the board with its overlays, then the marks when they are shown.
  void Paint(platform::Canvas& canvas);
  void ShowReadout(const std::string& text);

  Face& face_;
  platform::Dialogs& dialogs_;
  Files& files_;

  field::State state_;
  field::Colours colours_;
  field::Controls inputs_;
  edit::Stroke stroke_;
  int redraw_count_ = 0;
  bool failure_reported_ = false;

  History history_;
  // The text of fa1 that the grid was last reset for (or opened, or put back with): what the
  // undo of a reset by typing puts back, whatever the box showed in between.
  std::string grid_text_;
  bool typing_ = false;     // the last step is a reset by typing in fa1 that goes on
  bool restoring_ = false;  // the session itself puts inputs into the face: no resets by fa1

  std::string layout_name_;
  std::optional<layout::Layout> saved_layout_;  // as the file holds it

  lab::Cells measured_;
  bool marks_ = false;
  layout::Sheet sheet_;  // its measured values are measured_'s
  // Comments of the opened file a save would drop: the save asks first.
  std::vector<std::string> comments_lost_;

  std::optional<platform::Point> pointer_;
  std::string readout_;
  std::string readout_note_;  // where the report went, until the mouse reads a node
};

}  // namespace fieldlab::session
