// SPDX-License-Identifier: MIT
#include "window/author_window.h"

#include <QLabel>
#include <QMoveEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QString>
#include <algorithm>
#include <cstdlib>

#include "app/version.h"
#include "platform/canvas.h"
#include "toolkit/fonts.h"
#include "window/window_placement.h"

namespace fieldlab::app {

namespace {

// A line along the top edge that stands out of the surface: light above, shadow below.
// Nothing else of the control is painted, so whatever lies under it shows through.
class TopLineBevel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // Only rows 0 and 1 are drawn, whatever height the control is given. A line drawn with this
  // one-pixel pen includes its end point, so the last column is width() - 1: 712 for a bevel 713
  // wide.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int right = width() - 1;
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 0, right, 0);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 1, right, 1);
  }
};

// The parent owns the label, so callers keep the pointer only to style it further.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // Plain text keeps runs of blanks as they are; they do the spacing of the help text.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setGeometry(place);
  label->setAutoFillBackground(true);  // each label paints its own box over what lies below
  return label;
}

// The box colour shows only on a widget that fills its own background, which MakeLabel switches
// on.
void SetColours(QWidget* widget, const QColor& text, const QColor& box) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Window, box);
  widget->setPalette(palette);
}

// Joins the pieces into one string without line breaks: each text is followed by its own number of
// blanks, and the label's word wrap makes the lines. The spacing relies on the label showing plain
// text, since rich text would collapse the runs of blanks.
QString HelpText() {
  struct Piece {
    const char* text;
    int blanks;
  };
  static constexpr Piece kPieces[] = {
      {"1) не беспокойтесь насчет лишних соединений- на результат(если правильно соединять) "
       "это не повлияет",
       3},
      {"2)для проведения аппендикса", 2},
      {"надо проводить по одной клеточке(нажимая в начале,отпуская в конце)", 4},
      {"3)для соединения через переключатель (В30-В55) достаточно поставить точку мышкой и "
       "указать к чему она подключена (или ее потенциал)",
       4},
      {"4)советую почаще нажимать СТАРТ", 3},
      {"5)НЕ СТИРАЙТЕ И НЕ ЗАМЫКАЙТЕ ШИНЫ,если что,нажмите \"новый\"", 208},
      {"ЗАМЕТЬТЕ кнопку \"печать значений в файл\" !!! позволяет копировать значения "
       "потенциалов в файл в текущую папку(из которой произходит запуск),",
       27},
      {"в миллиметровке ЗАМЕТЬТЕ есть цифирки,это сколько надо отступать в мм от низу или слева",
       0},
  };
  QString text;
  for (const Piece& piece : kPieces) {
    text += QString::fromUtf8(piece.text);
    text += QString(piece.blanks, QLatin1Char(' '));
  }
  return text;
}

// The commands of the buttons right of the cross's upper arm, below the help.
QString CommandsText() {
  return QStringLiteral(
      "Кнопки справа от верхней части креста и клавиши: Ctrl+O открыть схему, Ctrl+S "
      "сохранить схему, Ctrl+Shift+S сохранить схему в другой файл; Ctrl+Z отменить, "
      "Ctrl+Shift+Z или Ctrl+Y вернуть отменённое; Ctrl+E сохранить картинку в файл PNG или SVG, "
      "Ctrl+C копировать картинку, Ctrl+P печатать лист отчёта; Ctrl+M таблица измерений, "
      "Ctrl+I задание преподавателя. Клавиши действуют и в полях ввода; "
      "там Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y и Ctrl+C сперва относятся к тексту самого поля. В "
      "таблице измерений: Ctrl+V вставить значения с выбранной точки вниз, Delete стереть, "
      "Ctrl+B отметки на поле, Ctrl+E сохранить в CSV. Схема (поля, переключатели, цвета, "
      "закреплённые узлы и измерения) хранится в файле *.fieldlab.");
}

// The version, the licence and the toolkit's credit, below the commands.
QString LicenceText() {
  // Both values go in with one arg call, which fills %1 and %2 in a single pass, so a percent sign
  // in the first value cannot be taken for a place marker. qVersion() names the Qt library running
  // now, not the one compiled against.
  return QString::fromUtf8(
             "fieldlab %1 — свободная программа под лицензией MIT: её можно копировать, изменять "
             "и раздавать. Окно построено на библиотеке Qt %2 (The Qt Company), по лицензии "
             "LGPL v3.")
      .arg(QString::fromUtf8(kVersion), QString::fromLatin1(qVersion()));
}

}  // namespace

// Qt::Window makes this a window of its own even when it has a parent. The order in which the
// controls are made below matters, because later siblings are stacked above earlier ones.
Tfrm2::Tfrm2(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("АвТоР"));
  // Open while the main window closes, it must not keep the program running.
  setAttribute(Qt::WA_QuitOnClose, false);

  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  setPalette(palette);
  setAutoFillBackground(true);
  // Label3 sets no font and so inherits this one; the other labels replace it.
  setFont(MakeFont(platform::kWindowFontName, 8));

  // Made first so that it lies lowest. resizeEvent stretches its filled box with the window, and
  // at a height of 596 it spans rows 16 to 567, behind the help texts. Made later, it would cover
  // them.
  label1_ = MakeLabel(this, "Label1",
                      QStringLiteral("fieldlab — программа лаборатории ТОЭ. "
                                     "Копируйте и раздавайте свободно."),
                      QRect(0, 16, 785, 72));
  label1_->setFont(MakeFont(platform::kWindowFontName, 14, true));
  SetColours(label1_, QColor(128, 0, 128), this->palette().color(QPalette::Base));
  label1_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label1_->setWordWrap(true);
  label1_->setLayoutDirection(Qt::LeftToRight);

  auto* bevel1 = new TopLineBevel(this);
  bevel1->setObjectName("Bevel1");
  bevel1->setGeometry(16, 8, 713, 9);
  auto* bevel2 = new TopLineBevel(this);
  bevel2->setObjectName("Bevel2");
  // Lies across Label1's box, which shows through below the two painted rows.
  bevel2->setGeometry(16, 80, 721, 17);

  QLabel* label2 =
      MakeLabel(this, "Label2", QStringLiteral("v ") + QString::fromUtf8(kShortVersion),
                QRect(656, 88, 81, 48));
  label2->setFont(MakeFont(platform::kWindowFontName, 15));
  SetColours(label2, QColor(0, 255, 0), QColor(255, 0, 255));
  label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label2->setWordWrap(true);
  label2->setCursor(Qt::WaitCursor);

  MakeLabel(this, "Label3", QStringLiteral("VVVV для  просмотра помощи разверните это окно VVVV"),
            QRect(128, 96, 294, 13));

  QLabel* label4 = MakeLabel(this, "Label4", HelpText(), QRect(24, 144, 721, 220));
  label4->setFont(MakeFont(platform::kWindowFontName, 12));
  label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label4->setWordWrap(true);

  QLabel* label5 = MakeLabel(this, "Label5", CommandsText(), QRect(24, 372, 721, 160));
  label5->setFont(MakeFont(platform::kWindowFontName, 12));
  label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label5->setWordWrap(true);

  // The lowest text, ending at 540 + 48 = 588, within the 596 of kContentSize. Moving or enlarging
  // a label past that height needs a larger kContentSize too.
  QLabel* label6 = MakeLabel(this, "Label6", LicenceText(), QRect(24, 540, 721, 48));
  label6->setFont(MakeFont(platform::kWindowFontName, 12));
  label6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label6->setWordWrap(true);

  resize(790, 116);
  move(2, 90);
  // Must match the move above, so that a move event reporting this place is not taken for a drag.
  placed_ = QPoint(2, 90);
}

// Defined here, where QScrollArea is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete the frame.
Tfrm2::~Tfrm2() = default;

void Tfrm2::ShowFromButton() {
  if (isVisible()) return;
  // A window mapped afresh comes up on top.
  if (!frame_) {
    // As long as no frame has been returned, each opening comes through here again; once there is
    // one, it is kept and reused.
    frame_ = ShowFitted(*this, kContentSize);
  } else {
    show();  // closed in its frame, the window hid itself
  }
  // With a frame, the frame is the window to show and activate. The cast gives both branches one
  // type, as QScrollArea and Tfrm2 do not convert to each other.
  QWidget* shown = frame_ ? static_cast<QWidget*>(frame_.get()) : this;
  shown->show();
  shown->activateWindow();
}

// Each axis is decided on its own, and a distance equal to the buffer still snaps. With buffer 10,
// a 790 x 596 frame at (7, 500) on a 1920 x 1080 area at the origin goes to (0, 500): its left
// edge is 7 away, but its bottom, 1096, is 16 away.
QPoint Tfrm2::SnapToArea(const QRect& frame, const QRect& area, int buffer) {
  auto near = [buffer](int a, int b) { return std::abs(a - b) <= buffer; };
  QPoint to = frame.topLeft();
  // Edges are position plus size, since QRect::right() and bottom() give one pixel less.
  const int right = frame.x() + frame.width();
  const int bottom = frame.y() + frame.height();
  const int area_right = area.x() + area.width();
  const int area_bottom = area.y() + area.height();
  if (near(frame.x(), area.x())) {
    to.setX(area.x());
  } else if (near(right, area_right)) {
    // A frame 790 wide at x 1125 ends at 1915, within 10 of 1920, and so moves to 1130.
    to.setX(area_right - frame.width());
  }
  if (near(frame.y(), area.y())) {
    to.setY(area.y());
  } else if (near(bottom, area_bottom)) {
    to.setY(area_bottom - frame.height());
  }
  return to;
}

// The starting size of 790 x 116 gives 785 x 72, the size Label1 is made with. The lower limit of
// 0 keeps a very small window from asking for a negative size.
void Tfrm2::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Label1 is anchored to all four sides: 5 px to the right, 28 px to the bottom edge.
  label1_->setGeometry(0, 16, std::max(0, width() - 5), std::max(0, height() - 16 - 28));
}

void Tfrm2::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Leaves out the nested event of the move below, and any placing done before the window is on
  // screen.
  if (snapping_ || !isVisible()) return;
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QRect frame = frameGeometry();
  if (frame.topLeft() == placed_) return;
  QScreen* shown_on = screen();
  if (shown_on == nullptr) return;
  // frameGeometry() includes the title bar and borders, and move() places that same outer corner,
  // so the result can be passed on unchanged.
  const QPoint to = SnapToArea(frame, shown_on->availableGeometry(), kSnapBuffer);
  // The snapped place is final: the move event it causes (now or later) reports placed_.
  placed_ = to;
  // No edge was near: the dragged place stands, already recorded as accepted.
  if (to == frame.topLeft()) return;
  snapping_ = true;
  move(to);
  snapping_ = false;
}

}  // namespace fieldlab::app
