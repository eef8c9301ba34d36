/*
 * Replaces a file so that its path shows either the old content or the whole new one. The bytes go
 * to a uniquely named temporary file beside the target, which is flushed, closed and then renamed
 * over it. A failure on the way removes the temporary file and returns a message; success returns
 * no value.
 */
#include "meta/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace fm {
namespace {

// Owns a file descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now; false when closing reports an error (a write may have been lost).
  bool Close() {
    if (fd_ < 0) return true;
    const int result = ::close(fd_);
    // Marks the descriptor as gone, so the destructor does not close a number that may have been
    // reused.
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

// Must run before another call can change errno; as an argument of fail it is evaluated before the
// close and unlink.
std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return "cannot create the folder " + folder.string() + ": " + error.message();

  // The temporary file shares the target's folder because rename cannot cross file systems;
  // mkstemp overwrites the X letters in place.
  std::string tempName = path.string() + ".tmp-XXXXXX";
  FileDescriptor file(::mkstemp(tempName.data()));
  if (!file.valid()) return SystemError("cannot create a temporary file in " + folder.string());
  const auto fail = [&](const std::string& message) {
    file.Close();
    ::unlink(tempName.c_str());
    return message;
  };
  if (!WriteAll(file.get(), bytes)) return fail(SystemError("cannot write " + tempName));
  // Flushing comes before the rename so that a crash does not leave the target's name on unwritten
  // data.
  if (::fsync(file.get()) != 0) return fail(SystemError("cannot flush " + tempName));
  if (!file.Close()) return fail(SystemError("cannot close " + tempName));
  if (::rename(tempName.c_str(), path.c_str()) != 0) return fail(SystemError("cannot replace " + path.string()));

  // Make the rename itself durable; the new content is complete either way.
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY));
  if (directory.valid()) ::fsync(directory.get());
  return std::nullopt;
}

}  // namespace fm
