// SPDX-License-Identifier: MIT
// Windows: no FIFOs or devices to stream to, but standard output, links and read-only folders.
#ifdef _WIN32

#include <algorithm>
#include <optional>

#include "report/file_steps.h"
#include "report/named_output.h"

namespace fieldlab::report {

namespace {

namespace fs = std::filesystem;
using steps::Fail;

// The end of the links from path; the path itself where a link cannot be read.
fs::path EndOfLinks(const fs::path& path) {
  // The loop looks at up to 41 names, so a chain of 40 links still resolves and a 41st link ends
  // in kLinkLoop, whether or not the links form a circle.
  fs::path at = path;
  for (int hop = 0; hop <= 40; ++hop) {
    std::error_code error;
    // A name that does not exist is no link either, so a dangling link yields the missing file it
    // points to, which is then created there.
    if (!fs::is_symlink(fs::symlink_status(at, error)) || error) return at;
    const fs::path next = fs::read_symlink(at, error);
    if (error) return at;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  Fail(ERROR_CANT_RESOLVE_FILENAME, WriteFailure::kLinkLoop, path);
}

void WriteAll(HANDLE handle, std::string_view bytes, const fs::path& where) {
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit count; pieces of at most 1 MiB keep the cast in range.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    DWORD written = 0;
    if (!::WriteFile(handle, bytes.data(), chunk, &written, nullptr)) {
      Fail(::GetLastError(), where);
    }
    // A call that succeeds without taking a byte would otherwise repeat this loop for ever.
    if (written == 0) Fail(ERROR_WRITE_FAULT, where);
    bytes.remove_prefix(written);
  }
}

}  // namespace

void WriteNamedOutput(const fs::path& path, std::string_view bytes, const StreamWaits&) {
  if (path.native() == L"-") {
    WriteAll(::GetStdHandle(STD_OUTPUT_HANDLE), bytes, path);
    return;
  }
  // The steps below work on the end of the links, so the new file replaces that one and the links
  // stay.
  const fs::path target = EndOfLinks(path);
  bool old = false;
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      Fail(ERROR_ACCESS_DENIED, WriteFailure::kFolderInTheWay, target);
    }
    if (attributes & FILE_ATTRIBUTE_READONLY) {
      Fail(ERROR_ACCESS_DENIED, WriteFailure::kReadOnlyFile, target);
    }
    old = true;
  } else if (const DWORD error = ::GetLastError(); error != ERROR_FILE_NOT_FOUND) {
    // For a missing folder the error names the folder, not the file in it.
    const bool no_folder = steps::FailureOf(error) == WriteFailure::kNoFolder;
    Fail(error, no_folder ? target.parent_path() : target);
  }
  std::optional<steps::NewFile> file;
  try {
    file.emplace(target);
  } catch (const WriteError& error) {
    // Writing in place needs both an old file and a folder that refuses a new one; other failures
    // go on to the caller.
    if (!old || !steps::FolderRefused(error)) throw;
    steps::OverwriteInPlace(target, bytes);
    return;
  }
  file->Write(bytes);
  file->Replace();
}

}  // namespace fieldlab::report

#endif  // _WIN32
