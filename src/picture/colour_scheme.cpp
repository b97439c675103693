// SPDX-License-Identifier: MIT
#include "picture/colour_scheme.h"

#include <optional>

namespace fieldlab::picture {

using namespace platform;

void SetStartColors(Colours& colours) {
  colours.GuideColor = clAqua;
  colours.BackgroundColor = clBtnFace;
  colours.FrameColor = clBlue;
  colours.EquipotentialColor = clYellow;
  colours.LevelColors = {Rgb(205, 0, 0), clWhite, clBlue, clYellow, clLime};
}

void ChooseColours(Colours& colours, Dialogs& dialogs) {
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
    TColor Colours::*variable;
  } choices[] = {
      {"Цвет эквипотенциальных линий", &Colours::EquipotentialColor},
      {"Цвет сетки и текста", &Colours::GridTextColor},
      {"Цвет рамки", &Colours::FrameColor},
      {"Цвет ФОНА!", &Colours::BackgroundColor},
      {"Цвет направляющих", &Colours::GuideColor},
  };
  for (const auto& choice : choices) {
    dialogs.ShowMessage(choice.message);
    if (const std::optional<TColor> chosen = dialogs.ChooseColor())
      colours.*choice.variable = *chosen;
  }
}

}  // namespace fieldlab::picture
