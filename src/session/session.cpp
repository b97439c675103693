// SPDX-License-Identifier: MIT
#include "session/session.h"

#include <algorithm>
#include <array>
#include <utility>

#include "edit/readout.h"
#include "field/domain.h"
#include "field/solver.h"
#include "lab/marks.h"
#include "lab/paste.h"
#include "layout/layout_file.h"
#include "picture/board.h"
#include "picture/colour_scheme.h"
#include "picture/redraw.h"
#include "platform/numbers.h"
#include "report/report.h"

namespace fieldlab::session {

namespace {

// The file's own name, as the boxes name it.
std::string Quoted(const std::string& name) {
  // Of "lab/first.txt" the box shows «first.txt»; a name without a slash is shown whole.
  const std::size_t slash = name.find_last_of('/');
  return "«" + (slash == std::string::npos ? name : name.substr(slash + 1)) + "»";
}

// While the session puts inputs into the face, what the face reports back is only taken.
class Restoring {
 public:
  // The earlier value is kept and put back, so an inner Restoring that ends does not switch off an
  // outer one.
  explicit Restoring(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~Restoring() { flag_ = was_; }
  Restoring(const Restoring&) = delete;
  Restoring& operator=(const Restoring&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

// grid_text_ is initialised from inputs_, so the class has to declare inputs_ before it.
Session::Session(Face& face, platform::Dialogs& dialogs, Files& files)
    : face_(face),
      dialogs_(dialogs),
      files_(files),
      inputs_(field::DefaultControls()),
      grid_text_(inputs_.bus_potential) {}

void Session::Begin() {
  Guard([this] {
    field::ResetFixedNodes(state_, inputs_.bus_potential);
    field::SetStartColors(colours_);
  });
}

// Ending the run of typing here means that the next reset by fa1 becomes an undo step of its own.
void Session::Start() {
  Guard([this] { Redraw(); });
  typing_ = false;
  face_.Refresh();
}

void Session::TextChanged(Input which, const std::string& text, bool box_undo) {
  switch (which) {
    case Input::BusPotential:
      inputs_.bus_potential = text;
      break;
    case Input::Accuracy:
      inputs_.accuracy = text;
      break;
    case Input::LineCount:
      inputs_.line_count = text;
      break;
  }
  InputChanged();
  // An undo, a redo or an opened file puts the text back together with its own grid; so does
  // the box's own undo that comes back to the grid's text.
  if (which == Input::BusPotential && !restoring_ && !(box_undo && text == grid_text_)) {
    BusTextTyped(text);
  }
  face_.Refresh();
}

void Session::BusTextTyped(const std::string& text) {
  try {
    // The result is dropped: the call is there to raise ConvertError before Record starts, so a
    // half-typed number touches neither the grid nor grid_text_.
    platform::StrToFloat(text);
    Record(GridEdit::BusReset, [&] {
      grid_text_ = text;  // also when the reset fails half-way, as the step records it
      field::ResetFixedNodes(state_, text);
    });
  } catch (const platform::ConvertError&) {
    // Not a number (yet): the user is still typing; the grid stays as it was.
  } catch (const std::exception&) {
    // A number the grid cannot hold: fa1 falls back to 0, which resets the grid again.
    {
      // The face may report the "0" back while it shows it; under this guard the echo is stored
      // without starting a reset. The block closes before the TextChanged below, which must find
      // restoring_ cleared or the grid would not be reset to 0.
      const Restoring quietly(restoring_);
      inputs_.bus_potential = "0";
      face_.ShowBusText(inputs_.bus_potential);
    }
    TextChanged(Input::BusPotential, "0");
  }
}

void Session::EndTyping() {
  typing_ = false;
}

void Session::SwitchChanged(Switch which, bool on) {
  switch (which) {
    case Switch::PointNumbers:
      inputs_.point_numbers = on;
      break;
    case Switch::NodeValues:
      inputs_.node_values = on;
      break;
    case Switch::Guides:
      inputs_.guides = on;
      break;
    case Switch::ForceLines:
      inputs_.force_lines = on;
      break;
    case Switch::GraphPaper:
      inputs_.graph_paper = on;
      break;
    case Switch::Equipotentials:
      inputs_.equipotentials = on;
      break;
    case Switch::StraightLines:
      inputs_.straight_lines = on;
      break;
  }
  InputChanged();
  Start();
}

void Session::New() {
  InputChanged();
  Guard([this] {
    Record(GridEdit::New, [this] { field::ResetFixedNodes(state_, inputs_.bus_potential); });
    Redraw();
  });
  face_.Refresh();
}

void Session::Press(edit::MouseButton button, edit::ShiftState shift, int x, int y) {
  Guard([&] { edit::MousePress(stroke_, button, shift, x, y); });
}

void Session::Release(edit::MouseButton button, edit::ShiftState shift, int x, int y) {
  Guard([&] {
    // The grid is changed inside Record, which needs to see it before and after the stroke to make
    // the undo step.
    const edit::EditResult result = Record(GridEdit::Mouse, [&] {
      return edit::MouseRelease(state_, stroke_, inputs_, dialogs_, button, shift, x, y);
    });
    if (result != edit::EditResult::Redraw) return;
    InputChanged();
    // The changed electrodes show while the field is solved again.
    picture::DrawBoard(state_, colours_, face_.BoardCanvas());
    face_.ShowSurface();
    Redraw();
  });
  face_.Refresh();
}

void Session::Report() {
  Guard([this] {
    // The report holds Potential as it stands; nothing is solved first. The write comes before the
    // message and the note, so an exception from it skips both.
    const std::string shown = files_.WriteReport(report::ReportText(state_));
    dialogs_.ShowMessage(report::kValuesWritten);
    // Stays until the mouse next reads a node.
    readout_note_ = "значения записаны в файл " + shown;
    ShowReadout(readout_note_);
  });
}

void Session::ChooseColours() {
  Guard([this] { picture::ChooseColours(colours_, dialogs_); });
  InputChanged();
  face_.Refresh();
}

void Session::Undo() {
  if (!history_.CanUndo()) return;
  // Undo hands out a reference into the history's own steps. Nothing that Restore sets off may
  // push a step while it is in use, since Push can erase or drop the step it refers to.
  Restore(history_.Undo());
}

void Session::Redo() {
  if (!history_.CanRedo()) return;
  Restore(history_.Redo());
}

bool Session::UndoPutsBackBusText(const std::string& text) const {
  // The history gives the text that the reset left, not the one before it. When the next undo is
  // no reset by fa1 it gives an empty optional, which equals no string, so the answer is false.
  return history_.NextUndoBusText() == text;
}

void Session::Restore(const GridSide& side) {
  typing_ = false;
  // A step of measured values also carries the grid, but just its cells are put back.
  // ChangeMeasured pushes no step without cells, so an empty list marks the other kinds.
  if (!side.measured.empty()) {
    PutMeasured(side.measured);
    Start();
    return;
  }
  if (side.whole) {
    PutLayout(*side.whole);
  } else {
    {
      // Without this guard the face's echo of the text would count as typing: it would reset the
      // grid and push a new step in the middle of an undo.
      const Restoring quietly(restoring_);
      if (side.bus_text) {
        inputs_.bus_potential = *side.bus_text;
        face_.ShowBusText(inputs_.bus_potential);
      }
    }
    if (side.bus_text) grid_text_ = *side.bus_text;
    // The grid is copied back rather than rebuilt from the text of fa1, which would lose the
    // electrodes drawn by hand.
    state_.FixedPotential = side.fixed;
  }
  InputChanged();
  Start();
}

// The change has already been made when this runs, so running out of memory must not turn it into
// a failure.
void Session::PushIfChanged(GridEdit kind, const Before& before) noexcept {
  try {
    if (layout::SameGrid(before.fixed, state_.FixedPotential)) return;
    GridSide was{before.fixed, std::nullopt, std::nullopt, {}};
    GridSide now{state_.FixedPotential, std::nullopt, std::nullopt, {}};
    if (kind == GridEdit::BusReset) {
      was.bus_text = before.bus_text;
      now.bus_text = inputs_.bus_potential;
    }
    // typing_ goes in with its old value and is set afterwards, so the first reset of a run opens
    // a step and the later ones join it. Typing 1, 12, 125 over "0" leaves one step, from "0" to
    // "125", if each text changes the grid. A stroke in between clears typing_ and so starts a new
    // step.
    history_.Push(kind, std::move(was), std::move(now), typing_);
    typing_ = kind == GridEdit::BusReset;
  } catch (const std::exception&) {
    // Out of memory: the change stands, only its step is lost.
  }
}

layout::Layout Session::CurrentLayout() const {
  layout::Layout now{inputs_, colours_, state_.FixedPotential, sheet_, {}};
  // Edits in the table change measured_ alone, so the values in sheet_ may be out of date and are
  // replaced in the copy.
  now.sheet.measured = lab::ValuesOf(measured_);
  return now;
}

void Session::PutLayout(const layout::Layout& layout) {
  {
    // ShowInputs makes the face's controls change, and the echo of fa1 would otherwise reset the
    // grid just taken from the layout.
    const Restoring quietly(restoring_);
    inputs_ = layout.controls;
    colours_ = layout.colours;
    state_.FixedPotential = layout.fixed;
    face_.ShowInputs(inputs_);
  }
  // Read back from inputs_ after ShowInputs, because the face may have handed in the text as its
  // own control holds it.
  grid_text_ = inputs_.bus_potential;
  sheet_ = layout.sheet;
  measured_ = lab::CellsOf(layout.sheet.measured);
  face_.ShowMeasurements();
}

void Session::MeasuredTyped(int point, const std::string& text) {
  if (point < 1 || point > field::kMeasuringPoints) return;
  ChangeMeasured({{point, lab::ReadCell(text)}});
}

bool Session::PasteMeasured(int first, std::string_view block) {
  if (first < 1 || first > field::kMeasuringPoints) return false;
  try {
    // ReadPaste reads the block before ChangeMeasured starts, so a PasteError leaves the table as
    // it was.
    ChangeMeasured(lab::ReadPaste(block, first));
  } catch (const lab::PasteError& error) {
    dialogs_.ShowError(std::string("Значения не вставлены: ") + error.what());
    return false;
  }
  return true;
}

void Session::ClearMeasured(const std::vector<int>& points) {
  // The step names each point once, so that its undo puts back what was there.
  std::array<bool, field::kMeasuringPoints + 1> named{};
  std::vector<std::pair<int, lab::Cell>> cells;
  for (int point : points) {
    // The range test must come first, as it keeps the index into named within its bounds.
    if (point < 1 || point > field::kMeasuringPoints || named[point]) continue;
    named[point] = true;
    cells.emplace_back(point, lab::Cell{});
  }
  ChangeMeasured(std::move(cells));
}

void Session::ChangeMeasured(std::vector<std::pair<int, lab::Cell>> cells) {
  std::vector<std::pair<int, lab::Cell>> before;
  bool changed = false;
  for (const auto& [point, cell] : cells) {
    // Points count from 1 and measured_ from 0. Unchanged cells are recorded too, so both sides of
    // the step list the same points.
    before.emplace_back(point, measured_[point - 1]);
    changed = changed || measured_[point - 1] != cell;
  }
  if (!changed) return;
  // A block names a point at most once, so the old cells put back leave what was there.
  PutMeasured(cells);
  // The cells are moved into the step here, so they must have been put into the table before.
  try {
    history_.Push(GridEdit::Measured,
                  GridSide{state_.FixedPotential, std::nullopt, std::nullopt, std::move(before)},
                  GridSide{state_.FixedPotential, std::nullopt, std::nullopt, std::move(cells)},
                  false);
  } catch (const std::exception&) {
    // Out of memory: the change stands, only its step is lost.
  }
  typing_ = false;
  // The marks follow; the picture does not change without them.
  if (marks_) Guard([this] { Redraw(); });
  face_.Refresh();
}

// Puts cells in place without a range check or an undo step: the points must lie between 1 and
// kMeasuringPoints. Restore relies on there being no step, as an undo must not push one.
void Session::PutMeasured(const std::vector<std::pair<int, lab::Cell>>& cells) {
  for (const auto& [point, cell] : cells) measured_[point - 1] = cell;
  face_.ShowMeasurements();
}

void Session::ShowMarks(bool on) {
  // Setting the marks to what they already are costs no new solve and leaves a run of typing open.
  if (marks_ == on) return;
  marks_ = on;
  InputChanged();
  Start();
}

std::string Session::TaskText() const {
  constexpr std::size_t kLines = 40;
  constexpr std::size_t kBytes = 4000;
  const std::string task = layout::TaskText(sheet_);
  std::size_t cut = task.size();
  std::size_t from = 0;
  // After each round from is the start of the next line, or npos once the text has ended. Two
  // lines "a\nb" give 2 and then npos, so cut stays at the full length; npos after the loop means
  // that the line limit removes nothing.
  for (std::size_t line = 0; line < kLines && from != std::string::npos; ++line) {
    const std::size_t end = task.find('\n', from);
    from = end == std::string::npos ? end : end + 1;
  }
  if (from != std::string::npos) cut = from - 1;  // the end of the last line shown
  // The byte limit may fall inside a UTF-8 character, so the cut then moves back to its start: if
  // byte 4000 is the second half of a Cyrillic letter, the text ends at 3999 and loses the whole
  // letter.
  cut = std::min(cut, kBytes);
  if (cut >= task.size()) return task;
  while (cut > 0 && (static_cast<unsigned char>(task[cut]) & 0xC0) == 0x80) --cut;
  return task.substr(0, cut) + "\n…";
}

void Session::SetNames(const std::string& student, const std::string& group,
                       const std::string& variant) {
  sheet_.student = student;
  sheet_.group = group;
  sheet_.variant = variant;
  face_.Refresh();
}

bool Session::OpenLayout(const std::string& name, std::string_view text) {
  // The text is read into a local layout, so a file that cannot be read leaves the session
  // untouched.
  layout::Layout opened;
  try {
    opened = layout::ReadLayout(text);
  } catch (const layout::LayoutError& error) {
    dialogs_.ShowError("Схема " + Quoted(name) + " не открыта: " + error.what());
    return false;
  }
  // Taken before PutLayout overwrites the inputs, the grid and the sheet; it is what an undo of
  // the opening puts back.
  const layout::Layout before = CurrentLayout();
  PutLayout(opened);
  // As the face's controls hold it, which is what a save writes again.
  const layout::Layout now = CurrentLayout();
  if (!layout::SameLayout(before, now)) {
    GridSide was{before.fixed, before.controls.bus_potential, before, {}};
    GridSide after{now.fixed, now.controls.bus_potential, now, {}};
    history_.Push(GridEdit::Open, std::move(was), std::move(after), false);
    typing_ = false;
  }
  layout_name_ = name;
  // What the session holds now is the reference, not the layout as read, so a text that the face's
  // control altered does not mark a freshly opened file as modified.
  saved_layout_ = now;
  // Taken from the layout as read, because CurrentLayout leaves this list empty. SaveLayout asks
  // about it before the comments are lost.
  comments_lost_ = opened.comments_lost;
  InputChanged();
  face_.Refresh();
  if (const std::string task = TaskText(); !task.empty()) {
    // Its first line stays under the board until the mouse reads a node.
    std::string first = task.substr(0, task.find('\n'));
    // The limit counts bytes, so it leaves room for about 40 Cyrillic letters.
    constexpr std::size_t kShown = 80;
    if (first.size() > kShown) {
      std::size_t cut = kShown;
      while (cut > 0 && (static_cast<unsigned char>(first[cut]) & 0xC0) == 0x80) --cut;
      first = first.substr(0, cut) + "…";
    }
    readout_note_ = "задание: " + first;
    ShowReadout(readout_note_);
    face_.ShowTask(task);
  }
  return true;
}

bool Session::SaveLayout(const std::string& name) {
  // Taken before the question is asked, so that the bytes written and saved_layout_ are the same
  // state even if something changes while the box is open.
  const layout::Layout now = CurrentLayout();
  if (!comments_lost_.empty()) {
    const std::string question =
        "В схеме есть комментарии, которые программа не сохранит (" +
        std::to_string(comments_lost_.size()) + ", первый: «" + comments_lost_.front() +
        "»). Заголовок с заданием сохранится.\rСохранить схему в " + Quoted(name) +
        " без этих комментариев?";
    if (dialogs_.Ask(platform::AskKind::Confirmation, question) != platform::Answer::Yes) {
      return false;
    }
  }
  try {
    files_.WriteLayout(name, layout::WriteLayout(now));
  } catch (const std::exception& error) {
    dialogs_.ShowError("Схема не сохранена в " + Quoted(name) + ": " + error.what() +
                       "; прежний файл не изменён");
    return false;
  }
  // Reached after a successful write, so a refusal or a failure keeps the old name, the old
  // reference and the list of comments. Clearing that list stops the question from coming back at
  // the next save.
  layout_name_ = name;
  saved_layout_ = now;
  comments_lost_.clear();
  face_.Refresh();
  return true;
}

bool Session::LayoutModified() const {
  // Contents are compared, so undoing back to the saved state clears the mark. A layout that was
  // neither opened nor saved has no reference and counts as unmodified.
  return saved_layout_ && !layout::SameLayout(CurrentLayout(), *saved_layout_);
}

void Session::Paint(platform::Canvas& canvas) {
  picture::Redraw(state_, colours_, inputs_, canvas);
  // The marks are drawn after the picture, which would otherwise cover them.
  if (marks_) lab::DrawMarks(canvas, MeasuredTable(), colours_);
}

void Session::Redraw() {
  // Counted before drawing, so a redraw that fails also lets UpdateReadout read nodes.
  ++redraw_count_;
  try {
    Paint(face_.BoardCanvas());
  } catch (...) {
    // What was drawn before the failure stays on the screen; paints need not report it again.
    failure_reported_ = true;
    face_.ShowSurface();
    face_.ShowMeasurements();
    throw;
  }
  face_.ShowSurface();
  face_.ShowMeasurements();
  UpdateReadout();  // the new solve under a mouse that stands still
}

// Redraws onto a canvas handed in by the caller and returns a failure as text instead of raising
// it. While failure_reported_ is set, further failures return nothing, so repeated paints do not
// repeat the same message.
std::optional<std::string> Session::PaintRedraw(platform::Canvas& canvas) {
  ++redraw_count_;
  std::optional<std::string> report;
  try {
    Paint(canvas);
  } catch (const std::exception& error) {
    if (!failure_reported_) {
      failure_reported_ = true;
      report = platform::MessageOf(error);
    }
  }
  face_.ShowMeasurements();
  return report;
}

void Session::DrawOn(platform::Canvas& canvas) {
  Paint(canvas);
}

bool Session::Solve() {
  const bool solved = Guard([this] { field::SolveField(state_, inputs_); });
  // The table is refreshed whether or not the solve succeeded, as the state may have changed
  // before a failure.
  face_.ShowMeasurements();
  return solved;
}

void Session::PointerAt(std::optional<platform::Point> at) {
  pointer_ = at;
  UpdateReadout();
}

void Session::UpdateReadout() {
  std::optional<edit::NodeReading> reading;
  // Before the first redraw there is no solve to read.
  if (pointer_ && redraw_count_ > 0) reading = edit::ReadNode(state_, pointer_->x, pointer_->y);
  if (!reading) {
    ShowReadout(readout_note_);
    return;
  }
  // The first node read drops the note for good: when the pointer leaves the nodes again, the line
  // becomes empty.
  readout_note_.clear();
  ShowReadout(edit::ReadoutText(*reading));
}

void Session::ShowReadout(const std::string& text) {
  // Pointer moves and redraws both end up here, so an unchanged text is not sent to the face
  // again.
  if (readout_ == text) return;
  readout_ = text;
  face_.ShowReadout(text);
}

}  // namespace fieldlab::session
