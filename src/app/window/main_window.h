// SPDX-License-Identifier: MIT
#pragma once
// The main window: the band of inputs and switches along the top, the board in the middle and the
// mouse instructions with the colour button at the bottom. A face of one session: its handlers
// hand each action to the session, which shows its changes through the window.
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "field/controls.h"
#include "layout/layout.h"
#include "platform/dialogs.h"
#include "session/face.h"
#include "session/session.h"
#include "toolkit/qt_canvas.h"
#include "window/board_widget.h"

class QCheckBox;
class QGroupBox;
class QImage;
class QLabel;
class QLineEdit;
class QPrintDialog;
class QPrinter;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace fieldlab::app {

class Tfrm2;
class LayoutDialogs;
class MeasurementsWindow;
class WindowCommands;

class Tfrm : public QWidget, private session::Face {
  Q_OBJECT

 public:
  // Without dialogs of its own the window uses the Qt ones.
  explicit Tfrm(platform::Dialogs* dialogs = nullptr, QWidget* parent = nullptr);
  ~Tfrm() override;

  // The author window that Button1 shows.
  void SetAuthorWindow(Tfrm2* frm2);

  session::Session& Session() { return session_; }
  field::State& State() { return session_.State(); }
  field::Colours& Colours() { return session_.Colours(); }
  const edit::Stroke& Stroke() const { return session_.Stroke(); }
  BoardWidget& Board() { return *board_; }
  QtCanvas& Surface() { return board_->Surface(); }
  platform::Dialogs& Dialogs() { return *dialogs_; }
  // What the controls show now.
  field::Controls GatherControls() const;
  // How many redraws have run (from controls and from paints alike).
  int RedrawCount() const { return session_.RedrawCount(); }

  // The handlers, each a call into the session. Every check box and radio button shares one:
  // SwitchClick, with the switch and its state.
  void FormCreate();
  void FormPaint(const QRegion& region);
  void q1Click();
  void SwitchClick(session::Switch which, bool on);
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void fa1Change();
  void FormMouseDown(QMouseEvent* event);
  void FormMouseUp(QMouseEvent* event);

  // Layout files (main_window_layout.cpp). The commands are also on the tool buttons right of
  // the upper arm and on their shortcuts.
  // Opens a layout file chosen in a dialog; false when nothing was opened.
  bool OpenLayout();
  // Opens this layout file, without asking for it; false when nothing was opened.
  bool OpenLayoutFile(const QString& path);
  bool SaveLayout();
  bool SaveLayoutAs();
  // Where those commands ask for file names; the Qt dialogs until set.
  void SetLayoutDialogs(LayoutDialogs* dialogs) { layout_dialogs_ = dialogs; }
  // The layout file opened or saved last; empty before the first.
  QString LayoutFile() const { return QString::fromStdString(session_.LayoutName()); }
  // What a layout file of the window holds now.
  layout::Layout CurrentLayout() const { return session_.CurrentLayout(); }

  // The picture (main_window_picture.cpp): export to PNG or SVG, clipboard, and the printed lab
  // sheet (the board at true scale, the heading, the table of the points).
  void ExportPicture();
  void CopyPicture();
  void PrintPicture();
  // The same without their dialogs. The export writes PNG or SVG by the name's ending; the sheet
  // goes to the printer as it is set up, or to its PDF file. False when nothing was written,
  // after the error box has said why.
  bool ExportPicture(const QString& path);
  bool PrintPicture(QPrinter& printer);
  // The board's pixels as the window shows them.
  QImage BoardImage();

  // The window of measurements (Ctrl+M), made when first asked for; null before.
  void ShowMeasurementsWindow();
  MeasurementsWindow* Measurements() { return measurements_.get(); }
  // The teacher's task of the layout in a box (Ctrl+I).
  void ShowTaskBox();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // session::Face
  platform::Canvas& BoardCanvas() override;
  void ShowSurface() override;
  void ShowInputs(const field::Controls& inputs) override;
  void ShowBusText(const std::string& text) override;
  void ShowReadout(const std::string& text) override;
  void Refresh() override;
  void ShowMeasurements() override;
  void ShowTask(const std::string& task) override;

  void CreateControls();
  void ConnectHandlers();
  void SetUpLayoutCommands();
  void CreateReadout();
  // A tab of the print dialog that asks for the names the sheet lacks.
  void AskSheetNames(QPrintDialog& dialog);
  LayoutDialogs& FileQuestions();
  // Before the layout of a file is left (closing, opening another): false to stay.
  bool KeepChangesBeforeLeaving();
  void UpdateTitle();

  std::unique_ptr<platform::Dialogs> own_dialogs_;
  platform::Dialogs* dialogs_ = nullptr;
  std::unique_ptr<session::Files> files_;
  session::Session session_;
  BoardWidget* board_ = nullptr;
  QPointer<Tfrm2> frm2_;
  std::unique_ptr<LayoutDialogs> own_layout_dialogs_;
  LayoutDialogs* layout_dialogs_ = nullptr;
  std::unique_ptr<WindowCommands> commands_;
  // Before the session it shows goes.
  std::unique_ptr<MeasurementsWindow> measurements_;
  QString plain_title_;
  QLabel* readout_ = nullptr;  // the readout line under the lower bus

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
