// SPDX-License-Identifier: MIT
#include "report/temporary_name.h"

#include <random>
#include <string>

namespace fieldlab::report {

std::filesystem::path TemporaryName(const std::filesystem::path& path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<int> pick(0, sizeof kLetters - 2);
  std::string suffix(6, ' ');
  for (char& c : suffix) c = kLetters[pick(random)];
  std::filesystem::path file = ".";
  file += path.filename();
  file += "." + suffix;
  return path.parent_path() / file;
}

}  // namespace fieldlab::report
