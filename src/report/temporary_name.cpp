// SPDX-License-Identifier: MIT
#include "report/temporary_name.h"

#include <random>
#include <string>

namespace fieldlab::report {

namespace {

constexpr std::size_t kKept = 40;

// A code unit that continues a character (of UTF-8, or a UTF-16 pair): a cut before it would
// split the character.
[[maybe_unused]] bool InsideCharacter(char unit) {
  return (static_cast<unsigned char>(unit) & 0xC0) == 0x80;
}
[[maybe_unused]] bool InsideCharacter(wchar_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::filesystem::path TemporaryName(const std::filesystem::path& path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  std::string suffix(6, ' ');
  for (char& c : suffix) c = kLetters[pick(random)];
  std::filesystem::path::string_type name = path.filename().native();
  if (name.size() > kKept) {
    std::size_t cut = kKept;
    while (cut > 0 && InsideCharacter(name[cut])) --cut;
    name.resize(cut);
  }
  std::filesystem::path file = ".";
  file += name;
  file += "." + suffix;
  return path.parent_path() / file;
}

}  // namespace fieldlab::report
