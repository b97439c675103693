// SPDX-License-Identifier: MIT
#pragma once
// The main window: the band of inputs and switches along the top, the board in the middle and the
// mouse instructions with the colour button at the bottom. It owns the program's state, gathers
// the controls for each action and routes every event to the core.
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/paint_protocol.h"
#include "app/qt_canvas.h"
#include "edit/mouse.h"
#include "field/controls.h"
#include "field/state.h"
#include "layout/layout.h"
#include "field/colours.h"
#include "platform/dialogs.h"

class QCheckBox;
class QGroupBox;
class QImage;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QToolButton;
class QUndoStack;

namespace fieldlab::app {

class Tfrm2;
class GridHistory;
class LayoutDialogs;
class WindowCommands;
struct GridSide;

class Tfrm : public QWidget {
  Q_OBJECT

 public:
  // Without dialogs of its own the window uses the Qt ones.
  explicit Tfrm(platform::Dialogs* dialogs = nullptr, QWidget* parent = nullptr);
  ~Tfrm() override;

  // The author window that Button1 shows.
  void SetAuthorWindow(Tfrm2* frm2);

  field::State& State() { return state_; }
  field::Colours& Colours() { return colours_; }
  edit::Stroke& Stroke() { return stroke_; }
  QtCanvas& Surface() { return canvas_; }
  platform::Dialogs& Dialogs() { return *dialogs_; }
  field::Controls GatherControls() const;
  // How many redraws have run (from controls and from paints alike).
  int RedrawCount() const { return redraw_count_; }

  // The handlers, each a thin call into the core. Every check box and radio button shares one:
  // SwitchClick.
  void FormCreate();
  void FormPaint(const QRegion& region);
  void q1Click();
  void SwitchClick();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void fa1Change();
  void FormMouseDown(QMouseEvent* event);
  void FormMouseUp(QMouseEvent* event);

  // Layout files and undo (main_window_layout.cpp). The commands are also on the tool buttons
  // right of the upper arm and on their shortcuts.
  // Opens a layout file chosen in a dialog; false when nothing was opened.
  bool OpenLayout();
  bool SaveLayout();
  bool SaveLayoutAs();
  // Where those commands ask for file names; the Qt dialogs until set.
  void SetLayoutDialogs(LayoutDialogs* dialogs) { layout_dialogs_ = dialogs; }
  // The steps of undo and redo.
  QUndoStack& History();
  // The layout file opened or saved last; empty before the first.
  const QString& LayoutFile() const { return layout_file_; }
  // What a layout file of the window holds now.
  layout::Layout CurrentLayout() const;

  // The picture (main_window_picture.cpp): export to PNG or SVG, clipboard, printing.
  void ExportPicture();
  void CopyPicture();
  void PrintPicture();
  // The same without their dialogs. The export writes PNG or SVG by the name's ending; the print
  // goes to the printer as it is set up, or to its PDF file. False when nothing was written, after
  // the error box has said why.
  bool ExportPicture(const QString& path);
  bool PrintPicture(QPrinter& printer);
  // The board's pixels as the window shows them.
  QImage BoardImage();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void CreateControls();
  void ConnectHandlers();
  // Puts the texts and switches into the controls, without a redraw.
  void ShowControls(const field::Controls& controls);
  // Runs a handler; an error that leaves it ends it and is shown in the error box.
  void Guard(const std::function<void()>& body);
  // A redraw started by a control: drawn into the surface and shown at once.
  void Redraw();
  void ShowSurface();
  // An input changed: the next failing redraw from a paint is worth a report again.
  void InputChanged() { paint_.InputChanged(); }

  field::State state_;
  field::Colours colours_;
  edit::Stroke stroke_;
  QtCanvas canvas_;
  std::unique_ptr<platform::Dialogs> own_dialogs_;
  platform::Dialogs* dialogs_ = nullptr;
  QPointer<Tfrm2> frm2_;
  PaintProtocol paint_;
  int redraw_count_ = 0;

  // Layout files and undo.
  void closeEvent(QCloseEvent* event) override;
  void SetUpLayoutCommands();
  LayoutDialogs& FileQuestions();
  // Puts a whole layout into the controls, the colours and the grid, without resets by fa1.
  void PutLayout(const layout::Layout& layout);
  void RestoreFromHistory(const GridSide& side);
  std::optional<layout::Layout> ReadLayoutFile(const QString& path);
  bool WriteLayoutFile(const QString& path);
  // Before the layout of a file is left (closing, opening another): false to stay.
  bool KeepChangesBeforeLeaving();
  bool LayoutModified() const;
  void UpdateTitle();

  std::unique_ptr<LayoutDialogs> own_layout_dialogs_;
  LayoutDialogs* layout_dialogs_ = nullptr;
  std::unique_ptr<GridHistory> history_;
  std::unique_ptr<WindowCommands> commands_;  // after history_, whose stack it watches
  QString layout_file_;
  std::optional<layout::Layout> saved_layout_;  // as the file holds it
  QString plain_title_;

  // The picture and the readout.
  // The readout line under the lower bus; the window follows the mouse for it.
  void CreateReadout();
  // The readout for the pointer at `at` (nothing: off the window), read from the last solve: the
  // node under it on the board, else the note of where the report went, else nothing.
  void UpdateReadout(std::optional<QPoint> at);
  // Shows a text in the readout line; the board under it is shown, not redrawn.
  void ShowReadout(const QString& text);
  void ShowReportPath(const QString& path);
  QLabel* readout_ = nullptr;
  std::optional<QPoint> pointer_;  // where the mouse last moved on the window
  QString readout_note_;

  QLabel* Label1 = nullptr;
  QLineEdit* fa1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* e1 = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* ed = nullptr;
  QCheckBox* cc = nullptr;
  QCheckBox* cc1 = nullptr;
  QCheckBox* ccm = nullptr;
  QPushButton* Button3 = nullptr;
  QCheckBox* cct = nullptr;
  QCheckBox* ccs = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* rb1 = nullptr;
  QRadioButton* rb2 = nullptr;
  QCheckBox* ccn = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button1 = nullptr;
  QToolButton* q1 = nullptr;
  QLabel* Label3 = nullptr;
  QToolButton* Button4 = nullptr;
};

}  // namespace fieldlab::app
