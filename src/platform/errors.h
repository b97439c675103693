// SPDX-License-Identifier: MIT
#pragma once
// The error types of the program. Every error that leaves a handler reaches one error box,
// which shows what() with a full stop added.
#include <stdexcept>
#include <string>

namespace fieldlab::platform {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message), message_(message) {}
  // The whole message: what() ends at the first NUL, which a typed text may hold.
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// A text that is not a number.
class ConvertError : public Error {
 public:
  using Error::Error;
};

// Overflow, division by zero or an invalid operation in the floating-point arithmetic.
class FloatError : public Error {
 public:
  enum class Kind { Overflow, DivisionByZero, Invalid };
  explicit FloatError(Kind kind);
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// A failed file operation; the message names the cause.
class IoError : public Error {
 public:
  using Error::Error;
};

// The relaxation did not settle within its bound of sweeps.
class SolveError : public Error {
 public:
  using Error::Error;
};

// The message of any error: the whole one for the program's own, what() for the others.
std::string MessageOf(const std::exception& error);

// The message of an error as the error box shows it: with a full stop at the end.
std::string ErrorBoxText(const std::string& message);

}  // namespace fieldlab::platform
