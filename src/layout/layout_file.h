// SPDX-License-Identifier: MIT
#pragma once
// The layout file: UTF-8 text a teacher can read and write by hand (the format is described in
// README.md). The first line names the format and its version, the last one is "end"; between
// them "key = value" lines, "node ROW COLUMN VALUE" lines, blank lines and # comments.
#include <set>
#include <string>
#include <string_view>

#include "layout/layout.h"
#include "platform/errors.h"

namespace fieldlab::layout {

// A file that is no layout, or one with a fault; what() names the line and the problem, in
// Russian. line is 0 for a fault of the file as a whole.
class LayoutError : public platform::Error {
 public:
  LayoutError(int line, const std::string& problem);
  int line() const { return line_; }

 private:
  int line_;
};

// The file for a layout. The texts are written as they are, with the decimal separator of the
// current setting named; the nodes only where FixedPotential differs from what ResetFixedNodes
// gives for the text of fa1, each value as the shortest text that reads back as the same Single.
std::string WriteLayout(const Layout& layout);

// Every comment the writer writes, from its "#" to the end of its line: a file's comments other
// than these are its own.
const std::set<std::string>& OwnComments();

// The layout of a file, read in full before anything is returned. Keys left out take the
// program's start values. Texts written with the other decimal separator are turned to the
// current one. Any fault raises LayoutError.
Layout ReadLayout(std::string_view file);

}  // namespace fieldlab::layout
