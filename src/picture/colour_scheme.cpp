#include "picture/colour_scheme.h"

#include <optional>

namespace fieldlab::picture {

using namespace platform;

void SetStartColors(field::State& state) {
  state.GuideColor = clAqua;
  state.BackgroundColor = clBtnFace;
  state.FrameColor = clBlue;
  state.EquipotentialColor = clYellow;
  state.LevelColors = {Rgb(205, 0, 0), clWhite, clBlue, clYellow, clLime};
}

void Button4Click(field::State& state, Dialogs& dialogs) {
  if (dialogs.Ask(AskKind::Warning, "Вы точно уверены сменить цвета ???") == Answer::No) {
    dialogs.ShowMessage("Тогда все будет стоять по умолчанию!");
    state.GuideColor = clAqua;
    state.BackgroundColor = clBtnFace;
    state.FrameColor = clBlue;
    state.EquipotentialColor = clLime;
    state.GridTextColor = clBlack;
    return;
  }
  // Yes and a box closed from its title bar both go through the choices.
  const struct {
    const char* message;
    TColor field::State::*variable;
  } choices[] = {
      {"Цвет эквипотенциальных линий", &field::State::EquipotentialColor},
      {"Цвет сетки и текста", &field::State::GridTextColor},
      {"Цвет рамки", &field::State::FrameColor},
      {"Цвет ФОНА!", &field::State::BackgroundColor},
      {"Цвет направляющих", &field::State::GuideColor},
  };
  for (const auto& choice : choices) {
    dialogs.ShowMessage(choice.message);
    if (const std::optional<TColor> chosen = dialogs.ChooseColor())
      state.*choice.variable = *chosen;
  }
}

}  // namespace fieldlab::picture
