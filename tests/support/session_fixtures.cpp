// SPDX-License-Identifier: MIT
#include "session_fixtures.h"

#include "platform/errors.h"

namespace fieldlab::testing {

// A refusal is thrown before anything is stored, so an earlier report survives it; a write that
// succeeds replaces the report whole.
std::string MemoryFiles::WriteReport(std::string_view bytes) {
  if (refusal) throw platform::IoError(*refusal);
  report = std::string(bytes);
  return "/lab/potenc.txt";
}

void MemoryFiles::WriteLayout(const std::string& name, std::string_view bytes) {
  if (refusal) throw platform::IoError(*refusal);
  layouts[name] = std::string(bytes);
}

}  // namespace fieldlab::testing
