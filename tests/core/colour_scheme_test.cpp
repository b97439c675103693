// SPDX-License-Identifier: MIT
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

// The five level colours set by the start scheme. The dialogue has no question for them, so the
// tests that run it compare against this same array after a refusal, after cancelled choosers and
// after confirmed choices.
const std::array<TColor, 5> kLevels = {205, clWhite, clBlue, clYellow, clLime};

// SetStartColors does not write GridTextColor, so in the result that field holds the black of a
// default-constructed Colours. The tests below rely on this when they expect clBlack.
field::Colours Started() {
  field::Colours colours;
  SetStartColors(colours);
  return colours;
}

TEST(ColourScheme, StartColoursLeaveGridTextAlone) {
  field::Colours colours;
  // Differs from the default black, so a write to this field by SetStartColors would show up.
  colours.GridTextColor = 0x123456;
  SetStartColors(colours);
  EXPECT_EQ(colours.GuideColor, clAqua);
  EXPECT_EQ(colours.BackgroundColor, clBtnFace);
  EXPECT_EQ(colours.FrameColor, clBlue);
  EXPECT_EQ(colours.EquipotentialColor, clYellow);
  EXPECT_EQ(colours.LevelColors, kLevels);
  EXPECT_EQ(colours.GridTextColor, 0x123456u);
  EXPECT_EQ(field::Colours().GridTextColor, clBlack);
}

TEST(ColourDialogue, NoResetsFiveColoursAfterTheMessage) {
  field::Colours colours = Started();
  // Values unlike any default, so a field that the reset forgot would keep 0x010101 or 0x020202
  // and fail below.
  colours.GuideColor = colours.BackgroundColor = colours.FrameColor = 0x010101;
  colours.EquipotentialColor = colours.GridTextColor = 0x020202;
  ScriptedDialogs dialogs;
  dialogs.answers = {Answer::No};
  ChooseColours(colours, dialogs);

  // One question and one message: after No, no colour chooser is opened.
  ASSERT_EQ(dialogs.calls.size(), 2u);
  EXPECT_EQ(dialogs.calls[0].kind, DialogCall::Kind::Ask);
  EXPECT_EQ(dialogs.calls[0].title, "Warning");
  EXPECT_EQ(dialogs.calls[0].text, "Вы точно уверены сменить цвета ???");
  EXPECT_EQ(dialogs.calls[1].kind, DialogCall::Kind::Message);
  EXPECT_EQ(dialogs.calls[1].text, "Тогда все будет стоять по умолчанию!");
  EXPECT_EQ(colours.GuideColor, clAqua);
  EXPECT_EQ(colours.BackgroundColor, clBtnFace);
  EXPECT_EQ(colours.FrameColor, clBlue);
  EXPECT_EQ(colours.EquipotentialColor, clLime);  // not the start colour yellow
  EXPECT_EQ(colours.GridTextColor, clBlack);
  EXPECT_EQ(colours.LevelColors, kLevels);
}

TEST(ColourDialogue, AllCancelledChangesNothing) {
  field::Colours colours = Started();
  colours.GridTextColor = 0x030303;
  const field::Colours before = colours;
  ScriptedDialogs dialogs;
  // No colours are scripted, so the five choosers come back cancelled. Cancelling one does not end
  // the sequence, and the next message still follows.
  dialogs.answers = {Answer::Yes};
  ChooseColours(colours, dialogs);

  const std::vector<const char*> messages = {"Цвет эквипотенциальных линий", "Цвет сетки и текста",
                                             "Цвет рамки", "Цвет ФОНА!", "Цвет направляющих"};
  // One question plus five pairs of message and chooser: 1 + 2 * 5 = 11.
  ASSERT_EQ(dialogs.calls.size(), 11u);
  // Call 0 is the question, so pair i sits at 1 + 2i and 2 + 2i: calls 1 and 2 for the
  // equipotentials, 9 and 10 for the guides.
  for (size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(dialogs.calls[1 + 2 * i].kind, DialogCall::Kind::Message);
    EXPECT_EQ(dialogs.calls[1 + 2 * i].text, messages[i]);
    EXPECT_EQ(dialogs.calls[2 + 2 * i].kind, DialogCall::Kind::Color);
  }
  EXPECT_EQ(colours.EquipotentialColor, before.EquipotentialColor);
  EXPECT_EQ(colours.GridTextColor, before.GridTextColor);
  EXPECT_EQ(colours.FrameColor, before.FrameColor);
  EXPECT_EQ(colours.BackgroundColor, before.BackgroundColor);
  EXPECT_EQ(colours.GuideColor, before.GuideColor);
  EXPECT_EQ(colours.LevelColors, kLevels);
}

TEST(ColourDialogue, ConfirmedChoicesAreStoredAndTheChooserKeepsTheLastOne) {
  // A box closed from its title bar counts as Yes.
  for (Answer answer : {Answer::Yes, Answer::Closed}) {
    field::Colours colours = Started();
    ScriptedDialogs dialogs;
    dialogs.answers = {answer};
    // Answers in the order of the choosers: equipotentials, grid text, frame, background, guides.
    // The two nullopt entries cancel the second and fourth.
    dialogs.colors = {Rgb(1, 0, 0), std::nullopt, Rgb(3, 0, 0), std::nullopt, Rgb(5, 0, 0)};
    ChooseColours(colours, dialogs);

    EXPECT_EQ(colours.EquipotentialColor, Rgb(1, 0, 0));
    EXPECT_EQ(colours.GridTextColor, clBlack);
    EXPECT_EQ(colours.FrameColor, Rgb(3, 0, 0));
    EXPECT_EQ(colours.BackgroundColor, clBtnFace);
    EXPECT_EQ(colours.GuideColor, Rgb(5, 0, 0));
    EXPECT_EQ(colours.LevelColors, kLevels);
    std::vector<TColor> opened_on;
    for (const DialogCall& call : dialogs.OfKind(DialogCall::Kind::Color)) {
      opened_on.push_back(call.opened_on);
    }
    // Each chooser opens on the last confirmed colour, not on the current colour of its own field.
    // The first starts at black; the second is cancelled, so the third still opens on Rgb(1, 0,
    // 0), and the fifth on Rgb(3, 0, 0) for the same reason.
    EXPECT_EQ(opened_on, (std::vector<TColor>{clBlack, Rgb(1, 0, 0), Rgb(1, 0, 0), Rgb(3, 0, 0),
                                              Rgb(3, 0, 0)}));
  }
}

}  // namespace
}  // namespace fieldlab::picture
