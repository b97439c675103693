// SPDX-License-Identifier: MIT
#pragma once
// Writing a file the user named: a saved layout, a picture, a printout, the report of -o.
#include <chrono>
#include <filesystem>
#include <string_view>

#include "report/whole_file.h"

namespace fieldlab::report {

// How long a stream is waited for.
struct StreamWaits {
  // A FIFO or a socket that nobody reads yet: wait for its reader (a command line, as a shell's
  // redirection does), or fail at once (a window, which must not hang on it).
  bool for_reader = true;
  // Where the reader is not waited for: how long a reader that takes no more bytes is given.
  std::chrono::milliseconds for_progress{10000};
};

// Writes bytes where path points. "-" is standard output. Links are followed to their end. A
// FIFO, a character device or a socket there takes the bytes as a stream; a descriptor named
// through /dev/stdout, /dev/fd/N or /proc/self/fd/N is written where it stands. A regular file
// there, or none, is replaced whole as WriteWholeFile does it, through a new file beside the
// links' target, so the links stay; a folder that takes no new file while the old file may be
// written has it overwritten in place. A failure raises WriteError.
void WriteNamedOutput(const std::filesystem::path& path, std::string_view bytes,
                      const StreamWaits& waits = {});

}  // namespace fieldlab::report
