// Status: the result of an operation on outside input (a file, a scene, a folder):
// success, or failure with a message that names what went wrong and where.
#pragma once

#include <string>
#include <utility>

namespace fm {

/// Success, or an error with a human-readable message.
class Status {
 public:
  /// Success.
  static Status Ok() { return Status(); }
  /// Failure described by `message`.
  static Status Error(std::string message) { return Status(std::move(message)); }

  /// True on success.
  bool ok() const { return !failed_; }
  /// True on success.
  explicit operator bool() const { return ok(); }
  /// The error message (empty on success).
  const std::string& message() const { return message_; }

 private:
  Status() = default;
  explicit Status(std::string message) : failed_(true), message_(std::move(message)) {}

  bool failed_ = false;
  std::string message_;
};

}  // namespace fm
