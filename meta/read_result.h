// The result of reading outside input: a value, or an error that says what is wrong and,
// when the fault lies in the data itself, at which byte.
#pragma once

#include <cassert>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace fm {

/// Why some outside input could not be read.
struct ReadError {
  std::string message;                ///< What is wrong, in words a player or maintainer can act on.
  std::optional<std::size_t> offset;  ///< Byte offset of the faulty data, when the fault is in the data.

  /// The message, prefixed with "at byte N: " when an offset is known.
  std::string Describe() const {
    return offset ? "at byte " + std::to_string(*offset) + ": " + message : message;
  }
};

/// Either a value read from outside input or the error that stopped the reading.
template <class T>
class ReadResult {
 public:
  /// A successful result.
  ReadResult(T value) : state_(std::move(value)) {}
  /// A failed result.
  ReadResult(ReadError error) : state_(std::move(error)) {}

  /// True when reading succeeded.
  bool ok() const { return std::holds_alternative<T>(state_); }
  /// Same as ok().
  explicit operator bool() const { return ok(); }

  /// The value; only valid when ok().
  T& value() {
    assert(ok());
    return std::get<T>(state_);
  }
  /// The value; only valid when ok().
  const T& value() const {
    assert(ok());
    return std::get<T>(state_);
  }
  /// The error; only valid when !ok().
  const ReadError& error() const {
    assert(!ok());
    return std::get<ReadError>(state_);
  }

 private:
  std::variant<T, ReadError> state_;
};

}  // namespace fm
