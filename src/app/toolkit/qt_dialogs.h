// SPDX-License-Identifier: MIT
#pragma once
// The boxes and dialogs of the program on Qt: message boxes, the input box, the one colour
// chooser of the run and the error box.
#include <QColor>
#include <QPointer>
#include <QWidget>

#include "platform/dialogs.h"

class QColorDialog;

namespace fieldlab::app {

class QtDialogs : public platform::Dialogs {
 public:
  explicit QtDialogs(QWidget* parent = nullptr);
  ~QtDialogs() override;

  void ShowMessage(const std::string& text) override;
  platform::Answer Ask(platform::AskKind kind, const std::string& text) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& default_text) override;
  std::optional<platform::TColor> ChooseColor() override;
  void ShowError(const std::string& message) override;

 private:
  QPointer<QWidget> parent_;
  QPointer<QColorDialog> color_dialog_;  // made at first use, kept for the run
  QColor last_confirmed_ = Qt::black;
};

// A program text for Qt: UTF-8, with "\r" as the line break.
QString DialogText(const std::string& text);

}  // namespace fieldlab::app
