// SPDX-License-Identifier: MIT
#pragma once
// A block pasted into the table from the clipboard: a column of values, or rows of values
// separated by tabs as a spreadsheet copies them.
#include <string_view>
#include <utility>
#include <vector>

#include "lab/cells.h"
#include "platform/errors.h"

namespace fieldlab::lab {

// Why a block is refused, in Russian, naming the line of the block.
class PasteError : public platform::Error {
 public:
  using platform::Error::Error;
};

// The cells a block fills, each with its point. Values are taken line by line and, within a
// line, from left to right, into the points from `first` down; an empty field clears its point.
// A block of two columns whose first counts up by one (13, 14, 15, ...) is read as point
// numbers and their values, as a spreadsheet's two columns copy.
// Lines end with LF, CR LF or a CR alone; a last line end is no empty line. A block with a
// field that is no number, of lines with different counts of fields, or with more values than
// points from `first` to 84 raises PasteError: nothing of it is to be taken.
std::vector<std::pair<int, Cell>> ReadPaste(std::string_view block, int first);

}  // namespace fieldlab::lab
