/*
 * Writes a message to the installed sink, or to standard error when there is none.
 */
#include "meta/meta_log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace fm {
namespace {

std::function<void(std::string_view)>& Sink() {
  static std::function<void(std::string_view)> sink;
  return sink;
}

}  // namespace

void MetaLog(std::string_view message) {
  if (Sink()) {
    Sink()(message);
    return;
  }
  // A string_view need not end in a null character, so the length is passed as the precision.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

void SetMetaLogSink(std::function<void(std::string_view)> sink) { Sink() = std::move(sink); }

}  // namespace fm
