// SPDX-License-Identifier: MIT
#pragma once
// Dialogs for tests: every question is recorded, and answers come from queues (or, once a queue
// is empty, from an optional fallback, else a default: "", Closed, cancelled).
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace fieldlab::testing {

struct DialogCall {
  enum class Kind { Message, Ask, Input, Color, Error };
  Kind kind;
  std::string title;  // Ask: the kind's title; Input: the caption
  std::string text;   // Message, Ask, Error: the text; Input: the prompt
  std::string default_text;
  platform::TColor opened_on = 0;  // Color: the colour the chooser opened on
};

class ScriptedDialogs : public platform::Dialogs {
 public:
  std::vector<DialogCall> calls;
  std::deque<platform::Answer> answers;
  std::deque<std::string> inputs;
  std::deque<std::optional<platform::TColor>> colors;
  std::function<platform::Answer()> answer_fallback;
  std::function<std::string()> input_fallback;
  std::function<std::optional<platform::TColor>()> color_fallback;
  platform::TColor last_confirmed_color = platform::clBlack;  // like the one chooser of a run

  void ShowMessage(const std::string& text) override;
  platform::Answer Ask(platform::AskKind kind, const std::string& text) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& default_text) override;
  std::optional<platform::TColor> ChooseColor() override;
  void ShowError(const std::string& message) override;

  std::vector<DialogCall> OfKind(DialogCall::Kind kind) const;
};

}  // namespace fieldlab::testing
