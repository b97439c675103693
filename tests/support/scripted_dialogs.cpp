// SPDX-License-Identifier: MIT
#include "scripted_dialogs.h"

namespace fieldlab::testing {

namespace {
// Takes the front of the queue if there is one, else calls the fallback if one is set, else
// returns `otherwise`. A queued empty string or nullopt is an answer like the rest, so it keeps
// the fallback from being called.
template <typename T, typename F>
T Next(std::deque<T>& queue, const F& fallback, T otherwise) {
  if (!queue.empty()) {
    T value = queue.front();
    queue.pop_front();
    return value;
  }
  return fallback ? fallback() : otherwise;
}
}  // namespace

void ScriptedDialogs::ShowMessage(const std::string& text) {
  calls.push_back({DialogCall::Kind::Message, platform::kApplicationTitle, text, {}});
}

platform::Answer ScriptedDialogs::Ask(platform::AskKind kind, const std::string& text) {
  // Recorded before the answer is fetched, so a fallback can look at calls.back() to see which
  // question it answers.
  calls.push_back({DialogCall::Kind::Ask, platform::AskTitle(kind), text, {}});
  return Next(answers, answer_fallback, platform::Answer::Closed);
}

std::string ScriptedDialogs::InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& default_text) {
  calls.push_back({DialogCall::Kind::Input, caption, prompt, default_text});
  return Next(inputs, input_fallback, std::string());
}

std::optional<platform::TColor> ScriptedDialogs::ChooseColor() {
  // Keeps the colour from before this choice: with two colours queued, the second call opens on
  // the first.
  calls.push_back({DialogCall::Kind::Color, {}, {}, {}, last_confirmed_color});
  const auto chosen = Next(colors, color_fallback, std::optional<platform::TColor>());
  // A cancelled choice leaves the remembered colour as it was.
  if (chosen) last_confirmed_color = *chosen;
  return chosen;
}

void ScriptedDialogs::ShowError(const std::string& message) {
  calls.push_back({DialogCall::Kind::Error, platform::kApplicationTitle, message, {}});
}

std::vector<DialogCall> ScriptedDialogs::OfKind(DialogCall::Kind kind) const {
  std::vector<DialogCall> out;
  for (const DialogCall& call : calls) {
    if (call.kind == kind) out.push_back(call);
  }
  return out;
}

}  // namespace fieldlab::testing
