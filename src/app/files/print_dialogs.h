// SPDX-License-Identifier: MIT
#pragma once
// The print preview's print dialog, kept off the file it is to print into.
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QString>
#include <functional>

namespace fieldlab::app {

// The toolkit's print dialog tries the output file by opening it, on the window's thread, before
// it accepts: a FIFO nobody reads hangs the window there, and a file that was not there is made
// and removed again. For every print dialog the preview opens, this takes that check over: the
// file is looked at and never opened, so that the page reaches it only through the program's
// own writer (see WriteFileSafely). The dialog proposes `proposal`, a file in the current
// folder, where the toolkit would propose the home folder; a relative name typed into it is
// taken in the current folder too. A dialog of another make (a system's own) is left as it is.
// `extend`, when given, gets each dialog taken so once, before it first shows: for tabs of the
// program's own.
void WatchPrintDialogs(QPrintPreviewDialog& preview, const QString& proposal,
                       std::function<void(QPrintDialog&)> extend = {});

}  // namespace fieldlab::app
