// SPDX-License-Identifier: MIT
#include "window/control_look.h"

#include <qdrawutil.h>

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QWidget>

namespace fieldlab::app {

void SeeThroughToControlsBelow(QWidget* control) {
  auto* backdrop = new QWidget(control->parentWidget());
  backdrop->setGeometry(control->geometry());
  backdrop->setBackgroundRole(control->backgroundRole());
  backdrop->setAutoFillBackground(true);
  backdrop->setAttribute(Qt::WA_TransparentForMouseEvents);
  backdrop->setFocusPolicy(Qt::NoFocus);
  backdrop->lower();
  control->setAutoFillBackground(false);
}

void CaptionOnFrameGroupBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionGroupBox group;
  initStyleOption(&group);
  const QFontMetrics metrics(font());
  const int caption_height = metrics.height();

  // An etched line all round, its top through the middle of the caption.
  qDrawShadeRect(&painter, rect().adjusted(0, caption_height / 2, 0, 0), palette(), true);

  // The caption breaks the top line, on the group's own background.
  constexpr int kIndent = 6, kGap = 2;
  const QRect caption(kIndent, 0, metrics.horizontalAdvance(group.text) + 2 * kGap, caption_height);
  painter.fillRect(caption, palette().color(backgroundRole()));
  painter.drawItemText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                       group.text, QPalette::WindowText);
}

}  // namespace fieldlab::app
