// SPDX-License-Identifier: MIT
#include "layout/layout.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "field/domain.h"
#include "platform/errors.h"

namespace fieldlab::layout {

// Compares layouts and derives two things from them: the text of the task and the grid that a text
// of fa1 produces. Potentials are compared by their bytes, through SameGrid and SameValues, while
// texts, switches and colours use plain equality. A field added to Layout, Colours or Sheet must
// be added to these comparisons too, or a change in it will not be noticed.
bool SameGrid(const field::Grid& a, const field::Grid& b) {
  return std::memcmp(a.data(), b.data(), sizeof(field::Grid)) == 0;
}

namespace {

bool SameValues(const lab::Values& a, const lab::Values& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Presence is compared first, so the bytes are read only where both hold a value.
    if (a[i].has_value() != b[i].has_value()) return false;
    if (a[i] && std::memcmp(&*a[i], &*b[i], sizeof(float)) != 0) return false;
  }
  return true;
}

bool SameSheet(const Sheet& a, const Sheet& b) {
  return a.student == b.student && a.group == b.group && a.variant == b.variant &&
         a.task == b.task && a.heading == b.heading && SameValues(a.measured, b.measured);
}

}  // namespace

std::string TaskText(const Sheet& sheet) {
  if (!sheet.task.empty()) return sheet.task;
  std::string text;
  for (const std::string& line : sheet.heading) {
    std::string_view rest = line;
    // On a blank line the search returns npos, and std::min turns that into the whole length.
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" \t")));
    if (!rest.empty() && rest.front() == '#') rest.remove_prefix(1);
    // Only one space goes, so deeper indentation stays: "#   a" becomes "  a".
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    // Empty lines before the first text vanish, while those between texts stay.
    if (!text.empty()) text += '\n';
    text += rest;
  }
  return text;
}

bool SameLayout(const Layout& a, const Layout& b) {
  const field::Colours& p = a.colours;
  const field::Colours& q = b.colours;
  return a.controls == b.controls && p.EquipotentialColor == q.EquipotentialColor &&
         p.GridTextColor == q.GridTextColor && p.FrameColor == q.FrameColor &&
         p.BackgroundColor == q.BackgroundColor && p.GuideColor == q.GuideColor &&
         p.LevelColors == q.LevelColors && SameGrid(a.fixed, b.fixed) && SameSheet(a.sheet, b.sheet);
}

field::Grid GridAfterReset(const std::string& fa1) {
  field::State state;
  try {
    // Only a failed conversion is absorbed; another exception, such as the overflow, passes on to
    // the caller.
    field::ResetFixedNodes(state, fa1);
  } catch (const platform::ConvertError&) {
    // The grid keeps what the reset did up to the failing conversion, as the window's does.
  }
  return state.FixedPotential;
}

}  // namespace fieldlab::layout
