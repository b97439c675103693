// SPDX-License-Identifier: MIT
// The module's calls, one for each thing the page does: the user's actions on the session, what
// the page reads back for its controls, and the pictures it exports. Each is a plain C function
// that the page calls through ccall; those that may ask a question are called as async, since
// the module waits for the page's dialog while suspended.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "field/colours.h"
#include "field/geometry.h"
#include "lab/table.h"
#include "layout/layout.h"
#include "platform/numbers.h"
#include "session/session.h"
#include "session/window_controls.h"
#include "web/board_svg.h"
#include "web/page_face.h"
#include "web/system_colours.h"

#ifndef FIELDLAB_VERSION
#define FIELDLAB_VERSION "0"
#endif

namespace fieldlab::web {

namespace {

struct Page {
  explicit Page(int ratio) : face(ratio), session(face, dialogs, files) {}
  PageDialogs dialogs;
  PageFiles files;
  PageFace face;
  session::Session session;
};

std::unique_ptr<Page> page;

// The text a call returns lives here until the next such call.
const char* Returned(std::string text) {
  static std::string returned;
  returned = std::move(text);
  return returned.c_str();
}

const char* KindName(session::ControlKind kind) {
  switch (kind) {
    case session::ControlKind::Label:
      return "label";
    case session::ControlKind::LineEdit:
      return "edit";
    case session::ControlKind::CheckBox:
      return "check";
    case session::ControlKind::PushButton:
      return "button";
    case session::ControlKind::WrappingButton:
      return "wrapping-button";
    case session::ControlKind::GroupBox:
      return "group";
    case session::ControlKind::RadioButton:
      return "radio";
    case session::ControlKind::ToolButton:
      return "tool-button";
  }
  return "label";
}

std::string ControlTable() {
  std::string json = "[";
  for (const session::ControlEntry& entry : session::kWindowControls) {
    if (json.size() > 1) json += ',';
    json += "{\"name\":" + JsonString(entry.name) + ",\"kind\":\"" + KindName(entry.kind) +
            "\",\"left\":" + std::to_string(entry.left) + ",\"top\":" + std::to_string(entry.top) +
            ",\"width\":" + std::to_string(entry.width) +
            ",\"height\":" + std::to_string(entry.height) +
            ",\"caption\":" + JsonString(entry.caption) +
            ",\"points\":" + std::to_string(entry.font.points) +
            ",\"bold\":" + (entry.font.bold ? "true" : "false") +
            ",\"italic\":" + (entry.font.italic ? "true" : "false") +
            ",\"tab\":" + std::to_string(entry.tab_order) + "}";
  }
  return json + "]";
}

edit::MouseButton Button(int button) {
  switch (button) {
    case 1:
      return edit::MouseButton::Middle;
    case 2:
      return edit::MouseButton::Right;
    default:
      return edit::MouseButton::Left;
  }
}

// The page's bits: 1 Shift, 2 Ctrl, 4 Alt, 8 left, 16 right, 32 middle button held.
edit::ShiftState Shift(int bits) {
  edit::ShiftState shift;
  shift.shift = (bits & 1) != 0;
  shift.ctrl = (bits & 2) != 0;
  shift.alt = (bits & 4) != 0;
  shift.left = (bits & 8) != 0;
  shift.right = (bits & 16) != 0;
  shift.middle = (bits & 32) != 0;
  return shift;
}

// The board: the band every redraw paints first, as far as the client area shows it.
platform::PixelRect BoardRect() {
  const field::Corners band = field::kClearedBand;
  const int left = std::max(0, std::min(band.x1, band.x2));
  const int top = std::max(0, std::min(band.y1, band.y2));
  const int right = std::min(kClientWidth, std::max(band.x1, band.x2));
  const int bottom = std::min(kClientHeight, std::max(band.y1, band.y2));
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// 0 close, 1 fair, 2 far, in the order of the grades; -1 none.
int GradeNumber(const std::optional<lab::Grade>& grade) {
  return grade ? static_cast<int>(*grade) : -1;
}

// The table as the page's dialog and printed sheet show it: a row a point of its number, the
// computed value, the cell as typed, why it is no number, the deviations and the grade, all as
// texts but the grade (-1 none, 0 close, 1 fair, 2 far); the summary line; the marks' switch.
std::string TableJson(const session::Session& session) {
  const lab::Table table = session.MeasuredTable();
  std::string json = "{\"marks\":";
  json += session.MarksShown() ? "true" : "false";
  json += ",\"summary\":" + JsonString(lab::SummaryText(table)) + ",\"rows\":[";
  for (const lab::Row& row : table.rows) {
    const lab::Cell& cell = session.Measured()[static_cast<std::size_t>(row.point - 1)];
    if (row.point > 1) json += ',';
    json += '[' + std::to_string(row.point) + ',' + JsonString(lab::ComputedText(row.computed)) +
            ',' + JsonString(cell.text) + ',' + JsonString(cell.problem) + ',' +
            JsonString(row.deviation ? lab::DeviationText(*row.deviation) : "") + ',' +
            JsonString(row.percent ? lab::PercentText(*row.percent) : "") + ',' +
            std::to_string(GradeNumber(row.grade)) + ']';
  }
  return json + "]}";
}

// What the printed sheet names: who hands it in, the task, the layout's file, the inputs.
std::string SheetJson(const session::Session& session) {
  const layout::Sheet& sheet = session.Sheet();
  return "{\"student\":" + JsonString(sheet.student) + ",\"group\":" + JsonString(sheet.group) +
         ",\"variant\":" + JsonString(sheet.variant) +
         ",\"task\":" + JsonString(session.TaskText()) +
         ",\"layout\":" + JsonString(session.LayoutName()) +
         ",\"values\":" + JsonString(ValuesLine(session.Inputs())) + "}";
}

}  // namespace

}  // namespace fieldlab::web

using fieldlab::web::page;

extern "C" {

// The session starts: numbers in the page's decimal separator, the board at its density.
EMSCRIPTEN_KEEPALIVE void fl_init(int separator, int ratio) {
  fieldlab::platform::SetDecimalSeparator(separator == ',' ? ',' : '.');
  page = std::make_unique<fieldlab::web::Page>(ratio);
  page->face.ShowInputs(page->session.Inputs());
  page->session.Begin();
}

// The page was shown afresh (at the start, at a new density): the full redraw of a paint from
// the system, its failure reported once it is on the screen.
EMSCRIPTEN_KEEPALIVE void fl_paint() {
  auto& canvas = page->face.Canvas();
  canvas.Fill({{0, 0, canvas.Width(), canvas.Height()}}, fieldlab::platform::clBtnFace);
  const std::optional<std::string> failure = page->session.PaintRedraw(canvas);
  page->face.ShowSurface();
  if (failure) page->dialogs.ShowError(*failure);
}

EMSCRIPTEN_KEEPALIVE int fl_ratio() { return page->face.Canvas().Ratio(); }
EMSCRIPTEN_KEEPALIVE void fl_set_ratio(int ratio) { page->face.Canvas().SetRatio(ratio); }

EMSCRIPTEN_KEEPALIVE void fl_start() { page->session.Start(); }

EMSCRIPTEN_KEEPALIVE void fl_text_changed(int which, const char* text) {
  page->session.TextChanged(static_cast<fieldlab::session::Input>(which), text);
}

EMSCRIPTEN_KEEPALIVE void fl_end_typing() { page->session.EndTyping(); }

EMSCRIPTEN_KEEPALIVE void fl_switch_changed(int which, int on) {
  page->session.SwitchChanged(static_cast<fieldlab::session::Switch>(which), on != 0);
}

EMSCRIPTEN_KEEPALIVE void fl_new() { page->session.New(); }

EMSCRIPTEN_KEEPALIVE void fl_press(int button, int shift, int x, int y) {
  page->session.Press(fieldlab::web::Button(button), fieldlab::web::Shift(shift), x, y);
}

EMSCRIPTEN_KEEPALIVE void fl_release(int button, int shift, int x, int y) {
  page->session.Release(fieldlab::web::Button(button), fieldlab::web::Shift(shift), x, y);
}

EMSCRIPTEN_KEEPALIVE void fl_report() { page->session.Report(); }
EMSCRIPTEN_KEEPALIVE void fl_choose_colours() { page->session.ChooseColours(); }
EMSCRIPTEN_KEEPALIVE void fl_undo() { page->session.Undo(); }
EMSCRIPTEN_KEEPALIVE void fl_redo() { page->session.Redo(); }

// What the commands and the title show: 1 undo can act, 2 redo can, 4 the layout has unsaved
// changes, 8 it carries a task.
EMSCRIPTEN_KEEPALIVE int fl_state() {
  return (page->session.CanUndo() ? 1 : 0) | (page->session.CanRedo() ? 2 : 0) |
         (page->session.LayoutModified() ? 4 : 0) | (page->session.TaskText().empty() ? 0 : 8);
}

EMSCRIPTEN_KEEPALIVE int fl_undo_puts_back_bus_text(const char* text) {
  return page->session.UndoPutsBackBusText(text) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int fl_max_layout_bytes() {
  return static_cast<int>(fieldlab::layout::kMaxFileBytes);
}

// A layout file's bytes: opened and drawn, or refused in the error box.
EMSCRIPTEN_KEEPALIVE int fl_open_layout(const char* name, const char* bytes, int length) {
  if (!page->session.OpenLayout(name, std::string_view(bytes, static_cast<std::size_t>(length)))) {
    return 0;
  }
  page->session.Start();
  return 1;
}

EMSCRIPTEN_KEEPALIVE int fl_save_layout(const char* name) {
  return page->session.SaveLayout(name) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* fl_layout_name() {
  return fieldlab::web::Returned(page->session.LayoutName());
}

EMSCRIPTEN_KEEPALIVE void fl_pointer_at(int inside, int x, int y) {
  page->session.PointerAt(inside ? std::optional(fieldlab::platform::Point{x, y}) : std::nullopt);
}

// An error of the page's own (a file it would not read), in the session's error box.
EMSCRIPTEN_KEEPALIVE void fl_show_error(const char* message) { page->dialogs.ShowError(message); }

EMSCRIPTEN_KEEPALIVE const char* fl_controls() {
  return fieldlab::web::Returned(fieldlab::web::ControlTable());
}

EMSCRIPTEN_KEEPALIVE const char* fl_inputs() {
  return fieldlab::web::Returned(fieldlab::web::ControlsJson(page->session.Inputs()));
}

// The colour of the board's own texts, which the readout line takes.
EMSCRIPTEN_KEEPALIVE const char* fl_readout_colour() {
  return fieldlab::web::CssColour(page->session.Colours().GridTextColor);
}

// The board's band of the client area: x, y, width and height.
EMSCRIPTEN_KEEPALIVE const char* fl_board_rect() {
  const fieldlab::platform::PixelRect r = fieldlab::web::BoardRect();
  return fieldlab::web::Returned(std::to_string(r.x) + ' ' + std::to_string(r.y) + ' ' +
                                 std::to_string(r.width) + ' ' + std::to_string(r.height));
}

// The board as an SVG document, or an empty text after the error box said why it failed.
EMSCRIPTEN_KEEPALIVE const char* fl_board_svg(const char* title) {
  std::string document;
  page->session.Guard([&] {
    document = fieldlab::web::BoardSvg(page->session, fieldlab::web::BoardRect(), title);
  });
  return fieldlab::web::Returned(std::move(document));
}

// For the page's checks: the board redrawn with the cells of its texts noted, as JSON rows of
// x, y, width and height.
EMSCRIPTEN_KEEPALIVE const char* fl_text_cells() {
  auto& canvas = page->face.Canvas();
  canvas.RecordTextCells(true);
  page->session.Guard([] { page->session.DrawOn(page->face.Canvas()); });
  page->face.ShowSurface();
  std::string json = "[";
  for (const fieldlab::web::TextCell& cell : canvas.TextCells()) {
    if (json.size() > 1) json += ',';
    json += '[' + std::to_string(cell.x) + ',' + std::to_string(cell.y) + ',' +
            std::to_string(cell.width) + ',' + std::to_string(cell.height) + ']';
  }
  canvas.RecordTextCells(false);
  return fieldlab::web::Returned(json + "]");
}

// The lab sheet. Whether the table may have changed since the last time the page asked.
EMSCRIPTEN_KEEPALIVE int fl_measurements_changed() {
  return page->face.TakeMeasurementsChanged() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* fl_table() {
  return fieldlab::web::Returned(fieldlab::web::TableJson(page->session));
}

EMSCRIPTEN_KEEPALIVE void fl_measured_typed(int point, const char* text) {
  page->session.MeasuredTyped(point, text);
}

// A block from the clipboard into the points from `first` down: 1 taken, 0 refused in the
// error box.
EMSCRIPTEN_KEEPALIVE int fl_paste_measured(int first, const char* block) {
  return page->session.PasteMeasured(first, block) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void fl_show_marks(int on) { page->session.ShowMarks(on != 0); }

// The table as a CSV file, downloaded under the name given, in the page's decimal separator.
EMSCRIPTEN_KEEPALIVE void fl_save_table(const char* name) {
  page->session.Guard([name] {
    fieldlab::web::Download(name,
                            fieldlab::lab::TableCsv(page->session.MeasuredTable(),
                                                    fieldlab::platform::DecimalSeparator()),
                            "text/csv");
  });
}

EMSCRIPTEN_KEEPALIVE const char* fl_sheet() {
  return fieldlab::web::Returned(fieldlab::web::SheetJson(page->session));
}

EMSCRIPTEN_KEEPALIVE void fl_set_names(const char* student, const char* group,
                                       const char* variant) {
  page->session.SetNames(student, group, variant);
}

EMSCRIPTEN_KEEPALIVE const char* fl_version() { return FIELDLAB_VERSION; }

}  // extern "C"
