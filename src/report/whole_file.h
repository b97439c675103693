// SPDX-License-Identifier: MIT
#pragma once
// Replacing a file so that it appears whole or not at all.
#include <filesystem>
#include <string_view>

#include "platform/errors.h"

namespace fieldlab::report {

// What stopped a write, for a face to say it in its own words.
enum class WriteFailure {
  kAccessDenied,    // no right to go there, for none of the reasons below
  kReadOnlyFile,    // the file is there but may not be written
  kReadOnlyFolder,  // the folder takes no new file, and there is no writable old one in it
  kReadOnlyDisk,    // the file system is mounted read-only
  kFolderInTheWay,  // a folder has that name
  kNotAFile,        // something there that is neither a file nor a stream to write
  kNoFolder,        // the folder is not there, or is no folder
  kNameTooLong,     // the name, or the whole path, is longer than the system allows
  kLinkLoop,        // links that lead round in a circle, or too many of them
  kFileTooLarge,    // beyond a limit of the size of a file (a ulimit, the file system's)
  kDiskFull,        // no room left, or the quota is used up
  kNotReplaced,     // the new file is written, but it could not take the old one's place
  kNoReader,        // a FIFO or a socket that nobody reads
  kReaderGone,      // the reader went away before the end
  kStalled,         // the reader stopped taking the bytes
  kOther,
};

// A failed write. message() is the report's own text ("File access denied", "Disk full",
// "I/O error N"); failure() and code() (errno, or the Windows error) say what went wrong, and
// where() names the file or folder it concerns.
class WriteError : public platform::IoError {
 public:
  WriteError(const std::string& message, WriteFailure failure, int code,
             std::filesystem::path where)
      : IoError(message), failure_(failure), code_(code), where_(std::move(where)) {}
  WriteFailure failure() const { return failure_; }
  int code() const { return code_; }
  const std::filesystem::path& where() const { return where_; }

 private:
  WriteFailure failure_;
  int code_;
  std::filesystem::path where_;
};

// Writes bytes to a new file in the folder of path, flushes it to the disk and renames it over
// path. A link at path is replaced, never written through; a folder, a device, a FIFO or a
// socket there, or a file the user may not write, is refused. A failure raises WriteError with
// the message of its cause, removes the new file and leaves whatever was at path as it was. A
// replaced file's permissions are kept; a new one gets those of any newly created file.
// A folder that takes no new file while the old file in it may be written (a folder a teacher
// prepared for the lab) has the old file overwritten in place instead, room for the new bytes
// being claimed before the first of them is written.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace fieldlab::report
