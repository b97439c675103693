// SPDX-License-Identifier: MIT
#include "platform/dialogs.h"

namespace fieldlab::platform {

const char* AskTitle(AskKind kind) { return kind == AskKind::Warning ? "Warning" : "Confirm"; }

}  // namespace fieldlab::platform
