// SPDX-License-Identifier: MIT
#pragma once
// The boxes and dialogs the core asks through. Texts are UTF-8; "\r" starts a new line.
#include <optional>
#include <string>

#include "platform/colors.h"

namespace fieldlab::platform {

// The application title: the title of plain message boxes and of the error box.
inline constexpr const char* kApplicationTitle = "ТОЭ";

enum class AskKind {
  Warning,       // title "Warning", warning icon, Yes is the default button, No the Esc button
  Confirmation,  // title "Confirm", question icon
};
const char* AskTitle(AskKind kind);

enum class Answer { Yes, No, Closed };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Plain message box: one OK button, titled with the application title.
  virtual void ShowMessage(const std::string& text) = 0;
  // A Yes/No question.
  virtual Answer Ask(AskKind kind, const std::string& text) = 0;
  // Input box with OK and Cancel; Cancel returns the empty text.
  virtual std::string InputBox(const std::string& caption, const std::string& prompt,
                               const std::string& default_text) = 0;
  // The one colour chooser of the run: opens on the colour last confirmed (black at first),
  // returns the chosen RGB colour, or nothing when cancelled.
  virtual std::optional<TColor> ChooseColor() = 0;
  // The error box: the message with a full stop added, application title, error icon.
  virtual void ShowError(const std::string& message) = 0;
};

}  // namespace fieldlab::platform
