/*
 * Stores each problem report and passes it to a replaceable sink.
 */
#include "kit/kit_log.h"

#include <cstdio>
#include <utility>

namespace kit {

KitLog::KitLog()
    : sink_([](std::string_view message) {
        // A string_view need not be null-terminated, so the length is passed explicitly.
        std::fprintf(stderr, "kit: %.*s\n", static_cast<int>(message.size()), message.data());
      }) {}

void KitLog::Report(std::string message) {
  // The sink goes first because the next line moves the message away.
  if (sink_) sink_(message);
  messages_.push_back(std::move(message));
}

void KitLog::SetSink(Sink sink) { sink_ = std::move(sink); }

}  // namespace kit
