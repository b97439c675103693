// SPDX-License-Identifier: MIT
#include "app/main_window.h"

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

#include "app/author_window.h"
#include "app/button_pictures.h"
#include "app/control_input.h"
#include "app/control_look.h"
#include "app/expose_watch.h"
#include "app/fonts.h"
#include "app/grid_history.h"
#include "app/layout_dialogs.h"
#include "app/qt_dialogs.h"
#include "app/texts.h"
#include "app/window_commands.h"
#include "app/window_controls.h"
#include "edit/mouse.h"
#include "field/domain.h"
#include "picture/board.h"
#include "picture/colour_scheme.h"
#include "picture/redraw.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "report/report.h"

namespace fieldlab::app {

namespace {

constexpr int kClientWidth = 643;
constexpr int kClientHeight = 439;

// A push button whose caption wraps onto as many lines as its width needs.
class WrappingButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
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
  p.fillRect(1, 1, 11, 4, QColor(255, 0, 0));
  p.fillRect(1, 5, 11, 4, QColor(0, 255, 0));
  p.fillRect(1, 9, 11, 5, QColor(0, 0, 255));
  return pixmap;
}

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

bool IsBoardButton(Qt::MouseButton button) {
  return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

}  // namespace

Tfrm::Tfrm(platform::Dialogs* dialogs, QWidget* parent)
    : QWidget(parent), canvas_(QSize(kClientWidth, kClientHeight)), dialogs_(dialogs) {
  if (!dialogs_) {
    own_dialogs_ = std::make_unique<QtDialogs>(this);
    dialogs_ = own_dialogs_.get();
  }
  setObjectName("frm");
  setWindowTitle(
      Text("ЛАБА ПО ТОЭ: МОДЕЛИРОВАНИЕ И РАСЧЕТ ПЛОСКОПАРАЛЛЕЛЬНЫХ ПОЛЕЙ МЕТОДОМ СЕТОК"));
  move(84, 122);
  resize(kClientWidth, kClientHeight);
  // The surface covers the whole client area, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(MakeFont(platform::kWindowFontName, 8));
  QPalette purple = palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    purple.setColor(role, ResolveColor(platform::clPurple));
  }
  setPalette(purple);

  CreateControls();
  ConnectHandlers();
  SetUpLayoutCommands();
  CreateReadout();
  FormCreate();
  // Every expose redraws the whole window once, as a paint from the system does.
  new ExposeWatch(this, [this] {
    if (!paint_.Exposed()) return;
    update();
    QMetaObject::invokeMethod(
        this, [this] { paint_.ExposesHandled(); }, Qt::QueuedConnection);
  });
}

Tfrm::~Tfrm() = default;

void Tfrm::SetAuthorWindow(Tfrm2* frm2) {
  frm2_ = frm2;
}

namespace {

QWidget* MakeControl(const ControlEntry& entry, QWidget* parent) {
  const QString caption = Text(entry.caption);
  switch (entry.kind) {
    case ControlKind::Label: {
      auto* label = new QLabel(caption, parent);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case ControlKind::LineEdit:
      return new QLineEdit(parent);
    case ControlKind::CheckBox:
      return new QCheckBox(caption, parent);
    case ControlKind::PushButton:
      return new QPushButton(caption, parent);
    case ControlKind::WrappingButton:
      return new WrappingButton(caption, parent);
    case ControlKind::GroupBox:
      return new CaptionOnFrameGroupBox(caption, parent);
    case ControlKind::RadioButton:
      return new QRadioButton(caption, parent);
    case ControlKind::ToolButton: {
      auto* button = new QToolButton(parent);
      button->setText(caption);
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      return button;
    }
  }
  return nullptr;
}

void SetButtonTextColour(QWidget* widget, platform::TColor colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::ButtonText, ResolveColor(colour));
  widget->setPalette(palette);
}

}  // namespace

void Tfrm::CreateControls() {
  const ControlFont window_font;
  std::vector<std::pair<int, QWidget*>> tab_order;
  for (const ControlEntry& entry : kWindowControls) {
    QWidget* widget = MakeControl(entry, this);
    widget->setObjectName(entry.name);
    widget->setGeometry(entry.left, entry.top, entry.width, entry.height);
    // Opaque controls spare the window a repaint (and a redraw) under them.
    widget->setAutoFillBackground(true);
    KeepMouseOnControl(widget);
    ClickOnEnter(widget);
    if (entry.kind == ControlKind::CheckBox) SeeThroughToControlsBelow(widget);
    const ControlFont& f = entry.font;
    if (f.points != window_font.points || f.bold || f.italic) {
      widget->setFont(MakeFont(platform::kWindowFontName, f.points, f.bold, f.italic));
    }
    if (entry.tab_order > 0) tab_order.emplace_back(entry.tab_order, widget);
  }
  std::sort(tab_order.begin(), tab_order.end());
  for (std::size_t i = 1; i < tab_order.size(); ++i) {
    setTabOrder(tab_order[i - 1].second, tab_order[i].second);
  }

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

  ShowControls(field::DefaultControls());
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
  connect(e1, &QLineEdit::textChanged, this, [this] { InputChanged(); });
  connect(ed, &QLineEdit::textChanged, this, [this] { InputChanged(); });
  for (QCheckBox* box : {cct, cc, cc1, ccm, ccs, ccn}) {
    connect(box, &QCheckBox::clicked, this, [this] { SwitchClick(); });
  }
  // Only the button that becomes the chosen one reacts; a click on the chosen one changes nothing.
  for (QRadioButton* button : {rb1, rb2}) {
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      if (on) SwitchClick();
    });
  }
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
  controls.bus_potential = fa1->text().toStdString();
  controls.accuracy = e1->text().toStdString();
  controls.line_count = ed->text().toStdString();
  controls.point_numbers = cct->isChecked();
  controls.node_values = cc1->isChecked();
  controls.guides = ccn->isChecked();
  controls.force_lines = ccs->isChecked();
  controls.graph_paper = ccm->isChecked();
  controls.equipotentials = cc->isChecked();
  controls.straight_lines = rb1->isChecked();
  return controls;
}

void Tfrm::ShowControls(const field::Controls& controls) {
  fa1->setText(QString::fromStdString(controls.bus_potential));
  e1->setText(QString::fromStdString(controls.accuracy));
  ed->setText(QString::fromStdString(controls.line_count));
  // Only clicks redraw, so setting the check boxes does not.
  cct->setChecked(controls.point_numbers);
  cc1->setChecked(controls.node_values);
  ccn->setChecked(controls.guides);
  ccs->setChecked(controls.force_lines);
  ccm->setChecked(controls.graph_paper);
  cc->setChecked(controls.equipotentials);
  // A radio button that becomes the chosen one redraws; the caller redraws once.
  const QSignalBlocker block1(rb1);
  const QSignalBlocker block2(rb2);
  rb1->setChecked(controls.straight_lines);
  rb2->setChecked(!controls.straight_lines);
}

void Tfrm::Guard(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& error) {
    dialogs_->ShowError(platform::MessageOf(error));
  }
}

void Tfrm::Redraw() {
  ++redraw_count_;
  canvas_.SetDevicePixelRatio(devicePixelRatio());
  try {
    picture::Redraw(state_, colours_, GatherControls(), canvas_);
  } catch (...) {
    // What was drawn before the failure stays on the screen; paints need not report it again.
    paint_.ControlRedrawFailed();
    ShowSurface();
    throw;
  }
  ShowSurface();
  UpdateReadout(pointer_);  // the new solve under a mouse that stands still
}

void Tfrm::ShowSurface() {
  canvas_.Flush();
  if (!isVisible()) return;
  const PaintProtocol::ShowingSurface showing(paint_);
  repaint();
}

void Tfrm::FormCreate() {
  Guard([this] {
    field::ResetFixedNodes(state_, fa1->text().toStdString());
    field::SetStartColors(colours_);
  });
}

void Tfrm::FormPaint(const QRegion& region) {
  // As a system repaint does: the part to repaint is cleared to the window's colour, and the
  // redraw reaches only that part.
  canvas_.SetClip(region);
  canvas_.Fill(region, platform::clBtnFace);
  ++redraw_count_;
  try {
    picture::Redraw(state_, colours_, GatherControls(), canvas_);
  } catch (const std::exception& error) {
    // Never reported from inside the paint: the box could cover the board and so ask for the
    // next failing paint.
    if (paint_.PaintRedrawFailed()) {
      const std::string message = platform::MessageOf(error);
      QMetaObject::invokeMethod(
          this, [this, message] { dialogs_->ShowError(message); }, Qt::QueuedConnection);
    }
  }
  canvas_.SetClip(std::nullopt);
  canvas_.Flush();
}

void Tfrm::paintEvent(QPaintEvent* event) {
  // The board is drawn at the density of the screen the window is on now.
  canvas_.SetDevicePixelRatio(devicePixelRatio());
  const bool within_readout =
      readout_ && readout_->geometry().contains(event->region().boundingRect());
  if (paint_.PaintRunsRedraw(within_readout)) {
    FormPaint(paint_.TakeExposed() ? QRegion(rect()) : event->region());
  }
  QPainter painter(this);
  // At a whole ratio the surface is the screen's pixels one for one; only a fractional density
  // scales it, and then smoothly.
  painter.setRenderHint(QPainter::SmoothPixmapTransform,
                        canvas_.DevicePixelRatio() != devicePixelRatio());
  painter.drawImage(QRect(QPoint(0, 0), canvas_.Size()), canvas_.Image());
}

void Tfrm::resizeEvent(QResizeEvent* event) {
  canvas_.Resize(event->size());
  QWidget::resizeEvent(event);
}

void Tfrm::q1Click() {
  Guard([this] { Redraw(); });
}

// Every check box and radio button: a changed input, then the redraw.
void Tfrm::SwitchClick() {
  InputChanged();
  Guard([this] { Redraw(); });
}

void Tfrm::Button1Click() {
  if (frm2_) frm2_->ShowFromButton();
}

void Tfrm::Button2Click() {
  InputChanged();
  Guard([this] {
    history_->Record(GridEdit::New,
                     [&] { field::ResetFixedNodes(state_, fa1->text().toStdString()); });
    Redraw();
  });
}

void Tfrm::Button3Click() {
  Guard([this] {
    ShowReportPath(QFileInfo(report::PrintValuesToFile(state_, *dialogs_)).absoluteFilePath());
  });
}

void Tfrm::Button4Click() {
  Guard([this] { picture::ChooseColours(colours_, *dialogs_); });
  InputChanged();
}

void Tfrm::fa1Change() {
  InputChanged();
  // An undo, a redo or an opened file puts the text back together with its own grid.
  if (history_->Restoring()) return;
  try {
    const std::string text = fa1->text().toStdString();
    platform::StrToFloat(text);
    history_->Record(GridEdit::Fa1Reset, [&] { field::ResetFixedNodes(state_, text); });
  } catch (const platform::ConvertError&) {
    // Not a number (yet): the user is still typing; the grid stays as it was.
  } catch (const std::exception&) {
    // A number the grid cannot hold: fall back to 0, which runs this handler again.
    fa1->setText(QStringLiteral("0"));
  }
}

void Tfrm::mousePressEvent(QMouseEvent* event) {
  if (IsBoardButton(event->button())) FormMouseDown(event);
}

void Tfrm::mouseReleaseEvent(QMouseEvent* event) {
  if (IsBoardButton(event->button())) FormMouseUp(event);
}

void Tfrm::FormMouseDown(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  Guard([&] {
    edit::MousePress(stroke_, ToMouseButton(event->button()),
                     ToShiftState(event->modifiers(), event->buttons()), at.x(), at.y());
  });
}

void Tfrm::FormMouseUp(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const edit::MouseButton button = ToMouseButton(event->button());
  const edit::ShiftState shift = ToShiftState(event->modifiers(), event->buttons());
  Guard([&] {
    const edit::EditResult result = history_->Record(GridEdit::Mouse, [&] {
      return edit::MouseRelease(state_, stroke_, GatherControls(), *dialogs_, button, shift, at.x(),
                                at.y());
    });
    if (result != edit::EditResult::Redraw) return;
    InputChanged();
    // The changed electrodes show while the field is solved again.
    picture::DrawBoard(state_, colours_, canvas_);
    ShowSurface();
    Redraw();
  });
}

}  // namespace fieldlab::app
