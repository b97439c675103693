// SPDX-License-Identifier: MIT
#pragma once
// The window fixture with scripted file-name questions as well, for the layout file commands.
#include "scripted_layout_dialogs.h"
#include "window_fixture.h"

namespace fieldlab::testing {

class LayoutWindowFixture : public WindowFixture {
 protected:
  // The window goes first: it points to files_.
  ~LayoutWindowFixture() { frm_.reset(); }

  // A new window on dialogs and file questions with nothing scripted.
  bool OpenWindowWithFiles() {
    files_ = ScriptedLayoutDialogs();
    if (!OpenNewWindow()) return false;
    frm_->SetLayoutDialogs(&files_);
    return true;
  }

  ScriptedLayoutDialogs files_;
};

}  // namespace fieldlab::testing
