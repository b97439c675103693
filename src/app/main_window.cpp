#include "app/main_window.h"

#include <QCheckBox>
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
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>
#include <exception>
#include <optional>

#include "app/author_window.h"
#include "app/fonts.h"
#include "app/qt_dialogs.h"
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

const QString kWindowFont = QStringLiteral("MS Sans Serif");

QString Text(const char* utf8) {
  return QString::fromUtf8(utf8);
}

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

// The picture of the START button: a field line between two plates, with an arrow onwards.
QPixmap StartPicture() {
  QPixmap pixmap(34, 26);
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
QPixmap ColoursPicture() {
  QPixmap pixmap(13, 15);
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
  setFont(MakeFont(kWindowFont, 8));
  QPalette purple = palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    purple.setColor(role, ResolveColor(platform::clPurple));
  }
  setPalette(purple);

  CreateControls();
  ConnectHandlers();
  FormCreate();
}

Tfrm::~Tfrm() = default;

void Tfrm::SetAuthorWindow(Tfrm2* frm2) {
  frm2_ = frm2;
}

void Tfrm::CreateControls() {
  const field::Controls defaults = field::DefaultControls();
  auto place = [this](QWidget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
    // Opaque controls spare the window a repaint (and a redraw) under them.
    widget->setAutoFillBackground(true);
  };
  auto label = [&](const char* name, int left, int top, int width, int height, const char* text) {
    auto* widget = new QLabel(Text(text), this);
    place(widget, name, left, top, width, height);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return widget;
  };
  auto line_edit = [&](const char* name, int left, int top, int width, int height,
                       const std::string& text) {
    auto* widget = new QLineEdit(QString::fromStdString(text), this);
    place(widget, name, left, top, width, height);
    return widget;
  };
  auto check_box = [&](const char* name, int left, int top, int width, int height, const char* text,
                       bool checked) {
    auto* widget = new QCheckBox(Text(text), this);
    place(widget, name, left, top, width, height);
    widget->setChecked(checked);
    return widget;
  };

  Label1 = label("Label1", 8, 8, 77, 13, "потенциал  fa =");
  fa1 = line_edit("fa1", 88, 0, 41, 21, defaults.fa1);
  Label2 = label("Label2", 136, 8, 57, 13, "точност e =");
  e1 = line_edit("e1", 200, 0, 49, 21, defaults.e1);
  Label4 = label("Label4", 264, 0, 66, 13, "кол-во линий");
  ed = line_edit("ed", 336, 0, 41, 21, defaults.ed);
  cc = check_box("cc", 272, 16, 113, 17, "эквипотен линии", defaults.cc);
  cc1 = check_box("cc1", 272, 72, 73, 25, "значения", defaults.cc1);
  ccm = check_box("ccm", 272, 32, 105, 25, "миллиметровка", defaults.ccm);

  Button3 = new WrappingButton(Text("печать значений в файл"), this);
  place(Button3, "Button3", 8, 56, 81, 41);
  Button3->setFont(MakeFont(kWindowFont, 8, false, true));

  cct = check_box("cct", 272, 56, 65, 17, "№ точек", defaults.cct);
  ccs = check_box("ccs", 464, 48, 177, 25, "прибл. силовые линии", defaults.ccs);

  RadioGroup1 = new QGroupBox(Text("Кривизна линий"), this);
  place(RadioGroup1, "RadioGroup1", 128, 24, 105, 73);
  RadioGroup1->setFocusPolicy(Qt::NoFocus);
  // The two buttons lie on the window over the frame, so they exclude each other as siblings.
  rb1 = new QRadioButton(Text("прямые  "), this);
  place(rb1, "rb1", 136, 40, 89, 17);
  rb1->setAutoFillBackground(false);  // over the frame's own fill, which is opaque
  rb1->setChecked(defaults.rb1);
  rb2 = new QRadioButton(Text("сглажена"), this);
  place(rb2, "rb2", 136, 64, 81, 17);
  rb2->setAutoFillBackground(false);
  rb2->setChecked(!defaults.rb1);

  ccn = check_box("ccn", 464, 64, 161, 25, "направляющие сил. линий", defaults.ccn);

  Button2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogNoButton), Text("&Новый"), this);
  place(Button2, "Button2", 8, 24, 81, 25);
  Button1 =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), Text("&и   АВТОР"), this);
  place(Button1, "Button1", 544, 0, 89, 33);
  Button1->setCursor(Qt::WhatsThisCursor);

  q1 = new QToolButton(this);
  place(q1, "q1", 392, 8, 137, 33);
  q1->setText(Text("СТАРТ !"));
  q1->setIcon(StartPicture());
  q1->setIconSize(QSize(34, 26));
  q1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  q1->setFont(MakeFont(kWindowFont, 14, true));
  q1->setFocusPolicy(Qt::NoFocus);
  QPalette aqua = q1->palette();
  aqua.setColor(QPalette::ButtonText, ResolveColor(platform::clAqua));
  q1->setPalette(aqua);

  Label3 = label("Label3", 8, 416, 541, 13,
                 "правая кнопка - посмотреть потенциал         левая - начертить "
                 "\"аппендикс\"         левая+Ctrl = стереть         ");

  Button4 = new QToolButton(this);
  place(Button4, "Button4", 552, 408, 65, 25);
  Button4->setText(Text("цвета!"));
  Button4->setIcon(ColoursPicture());
  Button4->setIconSize(QSize(13, 15));
  Button4->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  Button4->setFont(MakeFont(kWindowFont, 8, true));
  Button4->setFocusPolicy(Qt::NoFocus);
  Button4->setCursor(Qt::BusyCursor);
  QPalette lime = Button4->palette();
  lime.setColor(QPalette::ButtonText, ResolveColor(platform::clLime));
  Button4->setPalette(lime);

  QWidget* const tab_order[] = {fa1, e1,  ed,  cc,  cc1, ccm,     Button3,
                                cct, ccs, rb1, rb2, ccn, Button2, Button1};
  for (std::size_t i = 1; i < std::size(tab_order); ++i) {
    setTabOrder(tab_order[i - 1], tab_order[i]);
  }
}

void Tfrm::ConnectHandlers() {
  connect(fa1, &QLineEdit::textChanged, this, [this] { fa1Change(); });
  connect(e1, &QLineEdit::textChanged, this, [this] { InputChanged(); });
  connect(ed, &QLineEdit::textChanged, this, [this] { InputChanged(); });
  connect(cct, &QCheckBox::clicked, this, [this] { cctClick(); });
  connect(cc, &QCheckBox::clicked, this, [this] { ccClick(); });
  connect(cc1, &QCheckBox::clicked, this, [this] { cc1Click(); });
  connect(ccm, &QCheckBox::clicked, this, [this] { ccmClick(); });
  connect(ccs, &QCheckBox::clicked, this, [this] { ccsClick(); });
  connect(ccn, &QCheckBox::clicked, this, [this] { ccnClick(); });
  // Only the button that becomes the chosen one reacts; a click on the chosen one changes nothing.
  connect(rb1, &QRadioButton::toggled, this, [this](bool on) {
    if (on) rb1Click();
  });
  connect(rb2, &QRadioButton::toggled, this, [this](bool on) {
    if (on) rb2Click();
  });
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
  controls.fa1 = fa1->text().toStdString();
  controls.e1 = e1->text().toStdString();
  controls.ed = ed->text().toStdString();
  controls.cct = cct->isChecked();
  controls.cc1 = cc1->isChecked();
  controls.ccn = ccn->isChecked();
  controls.ccs = ccs->isChecked();
  controls.ccm = ccm->isChecked();
  controls.cc = cc->isChecked();
  controls.rb1 = rb1->isChecked();
  return controls;
}

void Tfrm::Guard(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& error) {
    dialogs_->ShowError(error.what());
  }
}

void Tfrm::Redraw() {
  ++redraw_count_;
  try {
    picture::q1Click(state_, GatherControls(), canvas_);
  } catch (...) {
    // What was drawn before the failure stays on the screen; paints need not report it again.
    redraw_failure_reported_ = true;
    ShowSurface();
    throw;
  }
  ShowSurface();
}

void Tfrm::ShowSurface() {
  canvas_.Flush();
  if (!isVisible()) return;
  show_only_ = true;
  repaint();
  show_only_ = false;
}

void Tfrm::FormCreate() {
  Guard([this] {
    field::ResetFixedNodes(state_, fa1->text().toStdString());
    picture::SetStartColors(state_);
  });
}

void Tfrm::FormPaint(const QRegion& region) {
  // As a system repaint does: the part to repaint is cleared to the window's colour, and the
  // redraw reaches only that part.
  canvas_.SetClip(region);
  canvas_.Fill(region, platform::clBtnFace);
  ++redraw_count_;
  try {
    picture::q1Click(state_, GatherControls(), canvas_);
  } catch (const std::exception& error) {
    // Reported once until an input changes, and never from inside the paint: the box could
    // cover the board and so ask for the next failing paint.
    if (!redraw_failure_reported_) {
      redraw_failure_reported_ = true;
      const std::string message = error.what();
      QMetaObject::invokeMethod(
          this, [this, message] { dialogs_->ShowError(message); }, Qt::QueuedConnection);
    }
  }
  canvas_.SetClip(std::nullopt);
  canvas_.Flush();
}

void Tfrm::paintEvent(QPaintEvent* event) {
  if (!show_only_) FormPaint(event->region());
  QPainter painter(this);
  // The picture is drawn at 96 dpi; on a denser screen each of its pixels becomes a crisp block.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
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
void Tfrm::SwitchClicked() {
  InputChanged();
  Guard([this] { Redraw(); });
}

void Tfrm::cctClick() {
  SwitchClicked();
}

void Tfrm::ccClick() {
  SwitchClicked();
}

void Tfrm::cc1Click() {
  SwitchClicked();
}

void Tfrm::ccmClick() {
  SwitchClicked();
}

void Tfrm::ccsClick() {
  SwitchClicked();
}

void Tfrm::ccnClick() {
  SwitchClicked();
}

void Tfrm::rb1Click() {
  SwitchClicked();
}

void Tfrm::rb2Click() {
  SwitchClicked();
}

void Tfrm::Button1Click() {
  if (frm2_) frm2_->ShowFromButton();
}

void Tfrm::Button2Click() {
  InputChanged();
  Guard([this] {
    field::ResetFixedNodes(state_, fa1->text().toStdString());
    Redraw();
  });
}

void Tfrm::Button3Click() {
  Guard([this] { report::Button3Click(state_, *dialogs_); });
}

void Tfrm::Button4Click() {
  Guard([this] { picture::Button4Click(state_, *dialogs_); });
  InputChanged();
}

void Tfrm::fa1Change() {
  InputChanged();
  try {
    const std::string text = fa1->text().toStdString();
    platform::StrToFloat(text);
    field::ResetFixedNodes(state_, text);
  } catch (const platform::ConvertError&) {
    // Not a number (yet): the user is still typing; the grid stays as it was.
  } catch (const std::exception&) {
    // A number the grid cannot hold: fall back to 0, which runs this handler again.
    fa1->setText(QStringLiteral("0"));
  }
}

void Tfrm::mousePressEvent(QMouseEvent* event) {
  if (!IsBoardButton(event->button())) return;
  const QPoint at = event->position().toPoint();
  Guard([&] {
    edit::FormMouseDown(state_, ToMouseButton(event->button()),
                        ToShiftState(event->modifiers(), event->buttons()), at.x(), at.y());
  });
}

void Tfrm::mouseReleaseEvent(QMouseEvent* event) {
  if (!IsBoardButton(event->button())) return;
  FormMouseUp(event);
}

void Tfrm::FormMouseUp(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const edit::MouseButton button = ToMouseButton(event->button());
  const edit::ShiftState shift = ToShiftState(event->modifiers(), event->buttons());
  Guard([&] {
    const edit::EditResult result =
        edit::FormMouseUp(state_, GatherControls(), *dialogs_, button, shift, at.x(), at.y());
    if (result != edit::EditResult::Redraw) return;
    InputChanged();
    // The changed electrodes show while the field is solved again.
    picture::DrawBoard(state_, canvas_);
    ShowSurface();
    Redraw();
  });
}

}  // namespace fieldlab::app
