// SPDX-License-Identifier: MIT
#include "layout/layout.h"

#include <cstring>

#include "field/domain.h"
#include "platform/errors.h"

namespace fieldlab::layout {

bool SameGrid(const field::Grid& a, const field::Grid& b) {
  return std::memcmp(a.data(), b.data(), sizeof(field::Grid)) == 0;
}

bool SameLayout(const Layout& a, const Layout& b) {
  const field::Colours& p = a.colours;
  const field::Colours& q = b.colours;
  return a.controls == b.controls && p.EquipotentialColor == q.EquipotentialColor &&
         p.GridTextColor == q.GridTextColor && p.FrameColor == q.FrameColor &&
         p.BackgroundColor == q.BackgroundColor && p.GuideColor == q.GuideColor &&
         p.LevelColors == q.LevelColors && SameGrid(a.fixed, b.fixed);
}

field::Grid GridAfterReset(const std::string& fa1) {
  field::State state;
  try {
    field::ResetFixedNodes(state, fa1);
  } catch (const platform::ConvertError&) {
    // The grid keeps what the reset did up to the failing conversion, as the window's does.
  }
  return state.FixedPotential;
}

}  // namespace fieldlab::layout
