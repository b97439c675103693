// SPDX-License-Identifier: MIT
#pragma once
// std::bit_cast for standard libraries that lack it (the libc++ 13 of Emscripten 3.1.6). The
// compilers' builtin is what the libraries' own bit_cast calls, and it keeps the cast usable in
// constant expressions, as the software type's literals need; without it, memcpy.
#include <cstring>
#include <type_traits>

#ifdef __has_builtin
#if __has_builtin(__builtin_bit_cast)
#define FIELDLAB_BUILTIN_BIT_CAST 1
#endif
#endif
#if !defined(FIELDLAB_BUILTIN_BIT_CAST) && defined(_MSC_VER) && _MSC_VER >= 1927
#define FIELDLAB_BUILTIN_BIT_CAST 1
#endif

namespace fieldlab::platform {

template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                std::is_trivially_copyable_v<From> &&
                std::is_trivially_default_constructible_v<To>);
#ifdef FIELDLAB_BUILTIN_BIT_CAST
  return __builtin_bit_cast(To, from);
#else
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
#endif
}

}  // namespace fieldlab::platform
