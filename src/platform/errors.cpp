// SPDX-License-Identifier: MIT
#include "platform/errors.h"

namespace fieldlab::platform {

namespace {
const char* FloatErrorText(FloatError::Kind kind) {
  switch (kind) {
    case FloatError::Kind::Overflow:
      return "Floating point overflow";
    case FloatError::Kind::DivisionByZero:
      return "Floating point division by zero";
    case FloatError::Kind::Invalid:
      break;
  }
  // Invalid breaks out of the switch to get here.
  return "Invalid floating point operation";
}
}  // namespace

FloatError::FloatError(Kind kind) : Error(FloatErrorText(kind)), kind_(kind) {}

std::string MessageOf(const std::exception& error) {
  // The pointer form of dynamic_cast gives null for foreign exceptions, which then use what().
  if (const auto* own = dynamic_cast<const Error*>(&error)) return own->message();
  return error.what();
}

std::string ErrorBoxText(const std::string& message) {
  // The empty test comes first because back() on an empty string is undefined; an empty message
  // becomes ".".
  if (!message.empty() && message.back() == '.') return message;
  return message + ".";
}

}  // namespace fieldlab::platform
