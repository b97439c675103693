// SPDX-License-Identifier: MIT
#include "window/main_window.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>
#include <algorithm>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "files/desktop_files.h"
#include "session/window_controls.h"
#include "toolkit/fonts.h"
#include "toolkit/qt_dialogs.h"
#include "toolkit/texts.h"
#include "window/author_window.h"
#include "window/button_pictures.h"
#include "window/control_input.h"
#include "window/control_look.h"
#include "window/layout_dialogs.h"
#include "window/measurements_window.h"
#include "window/window_commands.h"

namespace fieldlab::app {

namespace {

// Builds the main window and joins its widgets to the session. The constructor lays down the
// board, makes the controls from the kWindowControls table, connects them, sets up the commands
// and the readout, and lastly lets the session begin. From then on signals and mouse events go
// into session_ through small handlers, and the session answers through the Face methods, such as
// ShowInputs and BoardCanvas, to change what is seen. GatherControls reads the inputs from the
// widgets themselves, as the window keeps no copy of them.
constexpr int kClientWidth = 643;
constexpr int kClientHeight = 439;

// A push button whose caption wraps onto as many lines as its width needs.
class WrappingButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  // The style would draw the caption on one line, so it draws the button with the text taken out,
  // and the wrapped text then goes into the contents rectangle. The caption must be copied before
  // option.text is cleared.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, caption);
  }
};

// A picture of this size drawn at the screen's density, so that it stays sharp there.
QPixmap DensePixmap(int width, int height, qreal ratio) {
  // At ratio 2 a 34 by 26 picture gets 68 by 52 pixels, while a painter on it still counts in 34
  // by 26 units. The new pixels are undefined, so both callers fill the pixmap before drawing.
  QPixmap pixmap(QSize(width, height) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

// The picture of the START button: a field line between two plates, with an arrow onwards.
QPixmap StartPicture(qreal ratio) {
  QPixmap pixmap = DensePixmap(34, 26, ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(0, 0, 255), 2));
  p.drawLine(2, 2, 2, 23);
  p.setPen(QPen(QColor(255, 0, 0), 2));
  p.drawLine(14, 2, 14, 23);
  p.setPen(QPen(QColor(0, 128, 0), 1));
  for (int y : {6, 12, 18}) p.drawLine(3, y, 13, y);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 160, 0));
  const QPoint arrow[] = {QPoint(18, 4), QPoint(32, 13), QPoint(18, 22)};
  p.drawPolygon(arrow, 3);
  return pixmap;
}

// The picture of the colour button: three stripes of colour in a black frame.
QPixmap ColoursPicture(qreal ratio) {
  QPixmap pixmap = DensePixmap(13, 15, ratio);
  pixmap.fill(Qt::black);
  QPainter p(&pixmap);
  // The stripes start one unit in, so the black fill is left as the frame. Heights 4, 4 and 5 add
  // up to 13, the picture's 15 less its two edges.
  p.fillRect(1, 1, 11, 4, QColor(255, 0, 0));
  p.fillRect(1, 5, 11, 4, QColor(0, 255, 0));
  p.fillRect(1, 9, 11, 5, QColor(0, 0, 255));
  return pixmap;
}

std::string Utf8(const QString& text) {
  return text.toStdString();
}

// Side buttons, and any other besides right and middle, count as the left one.
edit::MouseButton ToMouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton:
      return edit::MouseButton::Right;
    case Qt::MiddleButton:
      return edit::MouseButton::Middle;
    default:
      return edit::MouseButton::Left;
  }
}

// The keys and buttons held at the moment of the event.
edit::ShiftState ToShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  edit::ShiftState shift;
  shift.shift = modifiers.testFlag(Qt::ShiftModifier);
  shift.ctrl = modifiers.testFlag(Qt::ControlModifier);
  shift.alt = modifiers.testFlag(Qt::AltModifier);
  shift.left = buttons.testFlag(Qt::LeftButton);
  shift.right = buttons.testFlag(Qt::RightButton);
  shift.middle = buttons.testFlag(Qt::MiddleButton);
  return shift;
}

}  // namespace

// Members are initialised in the order the header declares them: own_dialogs_ exists by the time
// the initialiser of dialogs_ fills it, and session_ follows the dialogs and files it is given.
// Moving these fields would break that. Dialogs passed in are only pointed to, not owned.
Tfrm::Tfrm(platform::Dialogs* dialogs, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs ? dialogs : (own_dialogs_ = std::make_unique<QtDialogs>(this)).get()),
      files_(std::make_unique<DesktopFiles>()),
      session_(*this, *dialogs_, *files_) {
  setObjectName("frm");
  setWindowTitle(
      Text("ЛАБА ПО ТОЭ: МОДЕЛИРОВАНИЕ И РАСЧЕТ ПЛОСКОПАРАЛЛЕЛЬНЫХ ПОЛЕЙ МЕТОДОМ СЕТОК"));
  move(84, 122);
  resize(kClientWidth, kClientHeight);
  // The board covers the whole client area, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(MakeFont(platform::kWindowFontName, 8));
  QPalette purple = palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    purple.setColor(role, ResolveColor(platform::clPurple));
  }
  setPalette(purple);

  // Below every control, which lie over it.
  board_ = new BoardWidget(session_, QSize(kClientWidth, kClientHeight), this);
  board_->SetHandlers({.paint = [this](const QRegion& region) { FormPaint(region); },
                       .press =
                           [this](QMouseEvent* event) {
                             commands_->BoardPressed();
                             FormMouseDown(event);
                           },
                       .release = [this](QMouseEvent* event) { FormMouseUp(event); },
                       .pointer =
                           [this](std::optional<QPoint> at) {
                             session_.PointerAt(
                                 at ? std::optional(platform::Point{at->x(), at->y()})
                                    : std::nullopt);
                           }});
  // The first texts are set in here, before ConnectHandlers, so they reach no handler. FormCreate
  // comes last because the session may call back into the board and the controls.
  CreateControls();
  // Under the backdrops that some controls lay under themselves too.
  board_->lower();
  ConnectHandlers();
  SetUpLayoutCommands();
  CreateReadout();
  FormCreate();
}

// The local owner is destroyed at the end of this body, before any member, so session_ is still
// alive and measurements_ is already null when ShowMeasurements tests it.
Tfrm::~Tfrm() {
  // A cell still being edited commits its text as the table goes: the text reaches the session,
  // which then tells the window, whose table must no longer be there to be refreshed.
  const std::unique_ptr<MeasurementsWindow> table = std::move(measurements_);
}

void Tfrm::SetAuthorWindow(Tfrm2* frm2) {
  // Held in a QPointer and not owned: it turns null by itself if that window is destroyed, and
  // Button1Click then does nothing.
  frm2_ = frm2;
}

namespace {

QWidget* MakeControl(const session::ControlEntry& entry, QWidget* parent) {
  const QString caption = Text(entry.caption);
  switch (entry.kind) {
    case session::ControlKind::Label: {
      auto* label = new QLabel(caption, parent);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case session::ControlKind::LineEdit:
      return new QLineEdit(parent);
    case session::ControlKind::CheckBox:
      return new QCheckBox(caption, parent);
    case session::ControlKind::PushButton:
      return new QPushButton(caption, parent);
    case session::ControlKind::WrappingButton:
      return new WrappingButton(caption, parent);
    case session::ControlKind::GroupBox:
      return new CaptionOnFrameGroupBox(caption, parent);
    case session::ControlKind::RadioButton:
      return new QRadioButton(caption, parent);
    case session::ControlKind::ToolButton: {
      auto* button = new QToolButton(parent);
      button->setText(caption);
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      return button;
    }
  }
  // Only a kind without a case gets here. CreateControls uses the widget without a test, so a new
  // ControlKind needs its case above.
  return nullptr;
}

void SetButtonTextColour(QWidget* widget, platform::TColor colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::ButtonText, ResolveColor(colour));
  widget->setPalette(palette);
}

}  // namespace

// Walks the control table once to make the widgets, then chains the tab order, looks the widgets
// up by name for the members, and gives some their pictures and focus rules. Later table entries
// lie above earlier ones, since Qt stacks a new sibling on top.
void Tfrm::CreateControls() {
  const session::ControlFont window_font;
  std::vector<std::pair<int, QWidget*>> tab_order;
  for (const session::ControlEntry& entry : session::kWindowControls) {
    QWidget* widget = MakeControl(entry, this);
    widget->setObjectName(entry.name);
    widget->setGeometry(entry.left, entry.top, entry.width, entry.height);
    // Opaque controls spare the window a repaint (and a redraw) under them.
    widget->setAutoFillBackground(true);
    KeepMouseOnControl(widget);
    ClickOnEnter(widget);
    // Must follow setGeometry and the background fill: it copies the geometry for its backdrop and
    // then switches the control's own fill off.
    if (entry.kind == session::ControlKind::CheckBox) SeeThroughToControlsBelow(widget);
    const session::ControlFont& f = entry.font;
    // A control of the default size and style gets no font of its own and inherits the window's.
    if (f.points != window_font.points || f.bold || f.italic) {
      widget->setFont(MakeFont(platform::kWindowFontName, f.points, f.bold, f.italic));
    }
    // Numbers may have gaps: 1, 4 and 2 are sorted and linked as 1 to 2, then 2 to 4. Zero leaves
    // a widget out of this chain.
    if (entry.tab_order > 0) tab_order.emplace_back(entry.tab_order, widget);
  }
  std::sort(tab_order.begin(), tab_order.end());
  for (std::size_t i = 1; i < tab_order.size(); ++i) {
    setTabOrder(tab_order[i - 1].second, tab_order[i].second);
  }

  // Searches for the member's own class, so both the name and the class must match what
  // MakeControl built. Otherwise the member becomes null, and the code below uses the members
  // untested.
  auto find = [this](auto*& member, const char* name) {
    member =
        findChild<std::remove_reference_t<decltype(*member)>*>(name, Qt::FindDirectChildrenOnly);
  };
  find(Label1, "Label1");
  find(fa1, "fa1");
  find(Label2, "Label2");
  find(e1, "e1");
  find(Label4, "Label4");
  find(ed, "ed");
  find(cc, "cc");
  find(cc1, "cc1");
  find(ccm, "ccm");
  find(Button3, "Button3");
  find(cct, "cct");
  find(ccs, "ccs");
  find(RadioGroup1, "RadioGroup1");
  find(rb1, "rb1");
  find(rb2, "rb2");
  find(ccn, "ccn");
  find(Button2, "Button2");
  find(Button1, "Button1");
  find(q1, "q1");
  find(Label3, "Label3");
  find(Button4, "Button4");

  ShowInputs(session_.Inputs());
  // The first edit box holds the focus at start-up, its text selected: what is typed replaces it.
  fa1->setFocus();
  fa1->selectAll();

  RadioGroup1->setFocusPolicy(Qt::NoFocus);
  // The two buttons lie on the window over the frame, so they exclude each other as siblings;
  // they stand on the frame's own fill, which is opaque.
  rb1->setAutoFillBackground(false);
  rb2->setAutoFillBackground(false);

  Button2->setIcon(ClearPicture());
  Button1->setIcon(HelpPicture());
  Button1->setCursor(Qt::WhatsThisCursor);

  q1->setIcon(StartPicture(devicePixelRatio()));
  q1->setIconSize(QSize(34, 26));
  // A click on START leaves the focus where it was, so it does not set off fa1's editingFinished.
  q1->setFocusPolicy(Qt::NoFocus);
  SetButtonTextColour(q1, platform::clAqua);

  Button4->setIcon(ColoursPicture(devicePixelRatio()));
  Button4->setIconSize(QSize(13, 15));
  Button4->setFocusPolicy(Qt::NoFocus);
  Button4->setCursor(Qt::BusyCursor);
  SetButtonTextColour(Button4, platform::clLime);
}

void Tfrm::ConnectHandlers() {
  connect(fa1, &QLineEdit::textChanged, this, [this] { fa1Change(); });
  connect(e1, &QLineEdit::textChanged, this, [this](const QString& text) {
    session_.TextChanged(session::Input::Accuracy, Utf8(text));
  });
  connect(ed, &QLineEdit::textChanged, this, [this](const QString& text) {
    session_.TextChanged(session::Input::LineCount, Utf8(text));
  });
  const std::pair<QCheckBox*, session::Switch> boxes[] = {
      {cct, session::Switch::PointNumbers}, {cc1, session::Switch::NodeValues},
      {ccn, session::Switch::Guides},       {ccs, session::Switch::ForceLines},
      {ccm, session::Switch::GraphPaper},   {cc, session::Switch::Equipotentials}};
  for (const auto& [box, which] : boxes) {
    // setChecked does not send clicked, so ShowInputs does not get here. The radio buttons listen
    // to toggled, which setChecked does send, hence the signal blockers there.
    connect(box, &QCheckBox::clicked, this,
            [this, which = which](bool on) { SwitchClick(which, on); });
  }
  // Only the button that becomes the chosen one reacts; a click on the chosen one changes nothing.
  for (QRadioButton* button : {rb1, rb2}) {
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      // Passes true when rb1 turns on. When rb2 turns on, rb1 is already unchecked, so the switch
      // gets false.
      if (on) SwitchClick(session::Switch::StraightLines, rb1->isChecked());
    });
  }
  connect(fa1, &QLineEdit::editingFinished, this, [this] { session_.EndTyping(); });
  connect(q1, &QToolButton::clicked, this, [this] { q1Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(Button4, &QToolButton::clicked, this, [this] { Button4Click(); });
  // Button2 is the window's cancel button: Esc anywhere in the window clicks it.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, Button2, &QPushButton::click);
}

field::Controls Tfrm::GatherControls() const {
  field::Controls controls;
  controls.bus_potential = Utf8(fa1->text());
  controls.accuracy = Utf8(e1->text());
  controls.line_count = Utf8(ed->text());
  controls.point_numbers = cct->isChecked();
  controls.node_values = cc1->isChecked();
  controls.guides = ccn->isChecked();
  controls.force_lines = ccs->isChecked();
  controls.graph_paper = ccm->isChecked();
  controls.equipotentials = cc->isChecked();
  // One button is enough to tell the choice, as the pair excludes each other.
  controls.straight_lines = rb1->isChecked();
  return controls;
}

void Tfrm::ShowInputs(const field::Controls& inputs) {
  // The boxes tell their new texts back; the session takes them without resets.
  fa1->setText(QString::fromStdString(inputs.bus_potential));
  e1->setText(QString::fromStdString(inputs.accuracy));
  ed->setText(QString::fromStdString(inputs.line_count));
  // Only clicks redraw, so setting the check boxes does not.
  cct->setChecked(inputs.point_numbers);
  cc1->setChecked(inputs.node_values);
  ccn->setChecked(inputs.guides);
  ccs->setChecked(inputs.force_lines);
  ccm->setChecked(inputs.graph_paper);
  cc->setChecked(inputs.equipotentials);
  // A radio button that becomes the chosen one redraws; the session redraws once.
  const QSignalBlocker block1(rb1);
  const QSignalBlocker block2(rb2);
  // Both calls are needed, as Qt refuses to uncheck the chosen button of an exclusive pair. With
  // straight_lines false and rb1 chosen, the first call does nothing and the second, checking rb2,
  // clears rb1.
  rb1->setChecked(inputs.straight_lines);
  rb2->setChecked(!inputs.straight_lines);
}

void Tfrm::ShowBusText(const std::string& text) {
  fa1->setText(QString::fromStdString(text));
}

platform::Canvas& Tfrm::BoardCanvas() {
  QtCanvas& surface = board_->Surface();
  // Set at each request, so drawing follows the window to a screen of another density.
  surface.SetDevicePixelRatio(devicePixelRatio());
  return surface;
}

void Tfrm::ShowSurface() {
  board_->ShowSurface();
}

void Tfrm::resizeEvent(QResizeEvent* event) {
  // The constructor's resize() runs before board_ is made, but Qt holds back a hidden widget's
  // resize event until it is shown, and by then the board exists.
  board_->setGeometry(QRect(QPoint(0, 0), event->size()));
  QWidget::resizeEvent(event);
}

void Tfrm::ShowMeasurementsWindow() {
  // Made at the first request and kept, so later calls show the same window again. Its undo and
  // redo go straight to the session.
  if (!measurements_) {
    MeasurementsWindow::Targets targets;
    targets.undo = [this] { session_.Undo(); };
    targets.redo = [this] { session_.Redo(); };
    measurements_ = std::make_unique<MeasurementsWindow>(session_, std::move(targets), this);
  }
  measurements_->ShowFromCommand();
}

void Tfrm::ShowMeasurements() {
  if (measurements_) measurements_->Refresh();
}

void Tfrm::ShowTask(const std::string& task) {
  // Line breaks all become carriage returns: a task of two lines, a and b, gives the heading, an
  // empty line, a, then b.
  std::string text = "Задание\r\r" + task;
  std::replace(text.begin(), text.end(), '\n', '\r');
  dialogs_->ShowMessage(text);
}

void Tfrm::ShowTaskBox() {
  // ShowTask would show the bare heading for an empty task, so that case stops here.
  if (const std::string task = session_.TaskText(); !task.empty()) ShowTask(task);
}

void Tfrm::FormCreate() {
  session_.Begin();
}

void Tfrm::FormPaint(const QRegion& region) {
  board_->RedrawPart(region);
}

void Tfrm::q1Click() {
  session_.Start();
}

// Every check box and radio button: the switch as it is now, then the redraw.
void Tfrm::SwitchClick(session::Switch which, bool on) {
  session_.SwitchChanged(which, on);
}

void Tfrm::Button1Click() {
  if (frm2_) frm2_->ShowFromButton();
}

void Tfrm::Button2Click() {
  session_.New();
}

void Tfrm::Button3Click() {
  session_.Report();
}

void Tfrm::Button4Click() {
  session_.ChooseColours();
}

void Tfrm::fa1Change() {
  session_.TextChanged(session::Input::BusPotential, Utf8(fa1->text()),
                       commands_ && commands_->BoxUndoing());
}

void Tfrm::FormMouseDown(QMouseEvent* event) {
  // On a press, buttons() already includes the pressed button, so a plain left press arrives with
  // shift.left set. Fractional positions are rounded: 10.6 becomes 11.
  session_.Press(ToMouseButton(event->button()), ToShiftState(event->modifiers(), event->buttons()),
                 event->position().toPoint().x(), event->position().toPoint().y());
}

void Tfrm::FormMouseUp(QMouseEvent* event) {
  // On a release, buttons() no longer holds the released button: letting go of the left one alone
  // gives shift.left false.
  session_.Release(ToMouseButton(event->button()),
                   ToShiftState(event->modifiers(), event->buttons()),
                   event->position().toPoint().x(), event->position().toPoint().y());
}

}  // namespace fieldlab::app
