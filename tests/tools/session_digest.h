// SPDX-License-Identifier: MIT
#pragma once
// A scripted session per random layout, for the core digests: what a student does in the
// window (typing in fa1, strokes, switches, START, the report, undo and redo), recorded as the
// session shows it.
#include <string>
#include <utility>
#include <vector>

namespace fieldlab::testing {

// The records of layout n's session, as (step, line) pairs in order. The same on every
// platform and with either extended type.
std::vector<std::pair<std::string, std::string>> SessionRecords(int layout);

}  // namespace fieldlab::testing
