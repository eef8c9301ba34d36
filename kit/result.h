// The outcome of reading outside input (a file, a settings text): a value, or a message that names
// the source and the place. Nothing past a loading boundary sees malformed data.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace kit {

/// A loaded value, or the reason it could not be loaded.
template <class T>
class Result {
 public:
  /// A successful result holding `value`.
  static Result Success(T value) {
    Result result;
    result.value_ = std::move(value);
    return result;
  }
  /// A failed result; `message` names the source and what is wrong with it.
  static Result Failure(std::string message) {
    Result result;
    result.error_ = std::move(message);
    return result;
  }

  /// True when a value was loaded.
  bool IsOk() const { return value_.has_value(); }
  /// The loaded value; only for a successful result.
  const T& Value() const& {
    assert(IsOk());
    return *value_;
  }
  /// The loaded value, moved out; only for a successful result.
  T&& Value() && {
    assert(IsOk());
    return std::move(*value_);
  }
  /// Why loading failed; empty for a successful result.
  const std::string& Error() const { return error_; }

 private:
  Result() = default;
  std::optional<T> value_;
  std::string error_;
};

/// The outcome of an operation that yields nothing but may fail (a write, a validation).
using Status = Result<std::monostate>;

/// A successful Status.
inline Status StatusOk() { return Status::Success({}); }

}  // namespace kit
