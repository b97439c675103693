// SPDX-License-Identifier: MIT
#pragma once
// The files of a session on the desktop: potenc.txt in the current folder (see WriteValuesHere),
// layout files where the user's names point (see WriteUserFile).
#include <string>
#include <string_view>

#include "session/face.h"

namespace fieldlab::app {

class DesktopFiles : public session::Files {
 public:
  // The full path of potenc.txt, in the system's own separators.
  std::string WriteReport(std::string_view bytes) override;
  void WriteLayout(const std::string& name, std::string_view bytes) override;
};

}  // namespace fieldlab::app
