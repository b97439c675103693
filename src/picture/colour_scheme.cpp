// SPDX-License-Identifier: MIT
#include "picture/colour_scheme.h"

#include <optional>

namespace fieldlab::picture {

using namespace platform;

void ChooseColours(field::Colours& colours, Dialogs& dialogs) {
  // Answering No does not keep the current colours: it overwrites these five with fixed ones and
  // ends the dialogue.
  if (dialogs.Ask(AskKind::Warning, "Вы точно уверены сменить цвета ???") == Answer::No) {
    dialogs.ShowMessage("Тогда все будет стоять по умолчанию!");
    colours.GuideColor = clAqua;
    colours.BackgroundColor = clBtnFace;
    colours.FrameColor = clBlue;
    colours.EquipotentialColor = clLime;
    colours.GridTextColor = clBlack;
    return;
  }
  // Yes and a box closed from its title bar both go through the choices.
  const struct {
    const char* message;
    TColor field::Colours::*variable;
  } choices[] = {
      {"Цвет эквипотенциальных линий", &field::Colours::EquipotentialColor},
      {"Цвет сетки и текста", &field::Colours::GridTextColor},
      {"Цвет рамки", &field::Colours::FrameColor},
      {"Цвет ФОНА!", &field::Colours::BackgroundColor},
      {"Цвет направляющих", &field::Colours::GuideColor},
  };
  // Each pick is stored at once through its member pointer, in table order. A picker that returns
  // no value leaves that colour as it was and the loop moves on, so earlier picks stay even if
  // later ones are declined.
  for (const auto& choice : choices) {
    dialogs.ShowMessage(choice.message);
    if (const std::optional<TColor> chosen = dialogs.ChooseColor())
      colours.*choice.variable = *chosen;
  }
}

}  // namespace fieldlab::picture
