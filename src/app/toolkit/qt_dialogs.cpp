// SPDX-License-Identifier: MIT
#include "toolkit/qt_dialogs.h"

#include <QColorDialog>
#include <QEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QScreen>
#include <vector>

#include "platform/errors.h"

namespace fieldlab::app {

namespace {

// Notes a close of the box that came from its title bar rather than from a button or a key.
class TitleBarCloseWatch : public QObject {
 public:
  bool closed = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close && event->spontaneous()) closed = true;
    return QObject::eventFilter(watched, event);
  }
};

// A box as large as its text asks can be larger than the screen, with its buttons out of reach
// (a text typed into a box runs to 32767 characters). A text too long for the screen is cut in
// the middle, and shown whole behind the box's details button.
void FitOnScreen(QMessageBox& box) {
  const QScreen* screen = box.screen();
  if (!screen) return;
  // Room for the frame and title bar the window system adds.
  const QSize room = screen->availableGeometry().size() - QSize(16, 48);
  auto fits = [&] {
    const QSize hint = box.sizeHint();
    return hint.width() <= room.width() && hint.height() <= room.height();
  };
  if (fits()) return;
  const QString whole = box.text();
  auto shortened = [&whole](qsizetype kept) {
    return whole.left(kept - kept / 2) + QChar(0x2026) + whole.right(kept / 2);
  };
  qsizetype low = 0;  // kept characters that fit
  qsizetype high = whole.size();
  while (high - low > 1) {
    const qsizetype mid = low + (high - low) / 2;
    box.setText(shortened(mid));
    (fits() ? low : high) = mid;
  }
  box.setText(shortened(low));
  box.setDetailedText(whole);
}

}  // namespace

QString DialogText(const std::string& text) {
  QString out = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // A NUL would end the text where it is drawn; the replacement character shows where it was.
  out.replace(QChar(u'\0'), QChar(QChar::ReplacementCharacter));
  return out;
}

QtDialogs::QtDialogs(QWidget* parent) : parent_(parent) {}

QtDialogs::~QtDialogs() {
  delete color_dialog_.data();
}

void QtDialogs::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(platform::kApplicationTitle),
                  DialogText(text), QMessageBox::Ok, parent_);
  box.setTextFormat(Qt::PlainText);
  FitOnScreen(box);
  box.exec();
}

platform::Answer QtDialogs::Ask(platform::AskKind kind, const std::string& text) {
  const bool warning = kind == platform::AskKind::Warning;
  QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Question,
                  QString::fromUtf8(platform::AskTitle(kind)), DialogText(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setTextFormat(Qt::PlainText);
  FitOnScreen(box);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  TitleBarCloseWatch watch;
  box.installEventFilter(&watch);
  const int result = box.exec();
  if (watch.closed) return platform::Answer::Closed;
  return result == QMessageBox::Yes ? platform::Answer::Yes : platform::Answer::No;
}

std::string QtDialogs::InputBox(const std::string& caption, const std::string& prompt,
                                const std::string& default_text) {
  QInputDialog dialog(parent_);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(DialogText(caption));
  dialog.setLabelText(DialogText(prompt));
  // Typed texts are shown as they are, never read as markup.
  for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  dialog.setTextValue(
      QString::fromUtf8(default_text.data(), static_cast<qsizetype>(default_text.size())));
  if (dialog.exec() != QDialog::Accepted) return std::string();
  return dialog.textValue().toStdString();
}

std::optional<platform::TColor> QtDialogs::ChooseColor() {
  if (!color_dialog_) {
    color_dialog_ = new QColorDialog(parent_);
    color_dialog_->setOption(QColorDialog::DontUseNativeDialog);
  }
  // The custom colours live in the dialog for the run, but only what was confirmed stays.
  std::vector<QColor> custom;
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    custom.push_back(QColorDialog::customColor(i));
  color_dialog_->setCurrentColor(last_confirmed_);
  if (color_dialog_->exec() != QDialog::Accepted) {
    for (int i = 0; i < static_cast<int>(custom.size()); ++i)
      QColorDialog::setCustomColor(i, custom[i]);
    return std::nullopt;
  }
  const QColor chosen = color_dialog_->selectedColor().toRgb();
  last_confirmed_ = chosen;
  return platform::Rgb(static_cast<unsigned>(chosen.red()), static_cast<unsigned>(chosen.green()),
                       static_cast<unsigned>(chosen.blue()));
}

void QtDialogs::ShowError(const std::string& message) {
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(platform::kApplicationTitle),
                  DialogText(platform::ErrorBoxText(message)), QMessageBox::Ok, parent_);
  box.setTextFormat(Qt::PlainText);
  FitOnScreen(box);
  box.exec();
}

}  // namespace fieldlab::app
