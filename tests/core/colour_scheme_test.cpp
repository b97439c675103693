#include "picture/colour_scheme.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "scripted_dialogs.h"

namespace fieldlab::picture {
namespace {

using namespace platform;
using testing::DialogCall;
using testing::ScriptedDialogs;

const std::array<TColor, 5> kLevels = {205, clWhite, clBlue, clYellow, clLime};

field::State Started() {
  field::State state;
  SetStartColors(state);
  return state;
}

TEST(ColourScheme, StartColoursLeaveGridTextAlone) {
  field::State state;
  state.GridTextColor = 0x123456;
  SetStartColors(state);
  EXPECT_EQ(state.GuideColor, clAqua);
  EXPECT_EQ(state.BackgroundColor, clBtnFace);
  EXPECT_EQ(state.FrameColor, clBlue);
  EXPECT_EQ(state.EquipotentialColor, clYellow);
  EXPECT_EQ(state.LevelColors, kLevels);
  EXPECT_EQ(state.GridTextColor, 0x123456u);
  EXPECT_EQ(field::State().GridTextColor, clBlack);
}

TEST(ColourDialogue, NoResetsFiveColoursAfterTheMessage) {
  field::State state = Started();
  state.GuideColor = state.BackgroundColor = state.FrameColor = 0x010101;
  state.EquipotentialColor = state.GridTextColor = 0x020202;
  ScriptedDialogs dialogs;
  dialogs.answers = {Answer::No};
  Button4Click(state, dialogs);

  ASSERT_EQ(dialogs.calls.size(), 2u);
  EXPECT_EQ(dialogs.calls[0].kind, DialogCall::Kind::Ask);
  EXPECT_EQ(dialogs.calls[0].title, "Warning");
  EXPECT_EQ(dialogs.calls[0].text, "Вы точно уверены сменить цвета ???");
  EXPECT_EQ(dialogs.calls[1].kind, DialogCall::Kind::Message);
  EXPECT_EQ(dialogs.calls[1].text, "Тогда все будет стоять по умолчанию!");
  EXPECT_EQ(state.GuideColor, clAqua);
  EXPECT_EQ(state.BackgroundColor, clBtnFace);
  EXPECT_EQ(state.FrameColor, clBlue);
  EXPECT_EQ(state.EquipotentialColor, clLime);  // not the start colour yellow
  EXPECT_EQ(state.GridTextColor, clBlack);
  EXPECT_EQ(state.LevelColors, kLevels);
}

TEST(ColourDialogue, AllCancelledChangesNothing) {
  field::State state = Started();
  state.GridTextColor = 0x030303;
  const field::State before = state;
  ScriptedDialogs dialogs;
  dialogs.answers = {Answer::Yes};
  Button4Click(state, dialogs);

  const std::vector<const char*> messages = {"Цвет эквипотенциальных линий", "Цвет сетки и текста",
                                             "Цвет рамки", "Цвет ФОНА!", "Цвет направляющих"};
  ASSERT_EQ(dialogs.calls.size(), 11u);
  for (size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(dialogs.calls[1 + 2 * i].kind, DialogCall::Kind::Message);
    EXPECT_EQ(dialogs.calls[1 + 2 * i].text, messages[i]);
    EXPECT_EQ(dialogs.calls[2 + 2 * i].kind, DialogCall::Kind::Color);
  }
  EXPECT_EQ(state.EquipotentialColor, before.EquipotentialColor);
  EXPECT_EQ(state.GridTextColor, before.GridTextColor);
  EXPECT_EQ(state.FrameColor, before.FrameColor);
  EXPECT_EQ(state.BackgroundColor, before.BackgroundColor);
  EXPECT_EQ(state.GuideColor, before.GuideColor);
  EXPECT_EQ(state.LevelColors, kLevels);
}

TEST(ColourDialogue, ConfirmedChoicesAreStoredAndTheChooserKeepsTheLastOne) {
  // A box closed from its title bar counts as Yes.
  for (Answer answer : {Answer::Yes, Answer::Closed}) {
    field::State state = Started();
    ScriptedDialogs dialogs;
    dialogs.answers = {answer};
    dialogs.colors = {Rgb(1, 0, 0), std::nullopt, Rgb(3, 0, 0), std::nullopt, Rgb(5, 0, 0)};
    Button4Click(state, dialogs);

    EXPECT_EQ(state.EquipotentialColor, Rgb(1, 0, 0));
    EXPECT_EQ(state.GridTextColor, clBlack);
    EXPECT_EQ(state.FrameColor, Rgb(3, 0, 0));
    EXPECT_EQ(state.BackgroundColor, clBtnFace);
    EXPECT_EQ(state.GuideColor, Rgb(5, 0, 0));
    EXPECT_EQ(state.LevelColors, kLevels);
    std::vector<TColor> opened_on;
    for (const DialogCall& call : dialogs.OfKind(DialogCall::Kind::Color)) {
      opened_on.push_back(call.opened_on);
    }
    EXPECT_EQ(opened_on, (std::vector<TColor>{clBlack, Rgb(1, 0, 0), Rgb(1, 0, 0), Rgb(3, 0, 0),
                                              Rgb(3, 0, 0)}));
  }
}

}  // namespace
}  // namespace fieldlab::picture
