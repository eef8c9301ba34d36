/*
 * Appends analytics events to a file, one JSON object per line. The level and application calls
 * all go through Track, which opens the file at the first event, stamps the line with a sequence
 * number and the clock's time, and flushes it. A failed open or write is reported once, and later
 * events are dropped until SetFolder is called again.
 */
#include "kit/analytics.h"

#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>

namespace kit {
namespace {

// UTC time as in "2024-05-01T12:00:00.250Z".
std::string IsoTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Rounding down, not towards zero, keeps the milliseconds within 0 to 999 even before 1970:
  // -0.25 s becomes second -1 plus 750 ms.
  auto whole = floor<seconds>(time);
  std::time_t stamp = system_clock::to_time_t(whole);
  auto millis = duration_cast<milliseconds>(time - whole).count();
  std::tm utc{};
  gmtime_r(&stamp, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(millis));
  return text;
}

}  // namespace

Analytics::Analytics(KitLog& log) : log_(log) { SetClock({}); }

void Analytics::SetClock(Clock clock) {
  clock_ = clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); });
}

void Analytics::SetFolder(const std::filesystem::path& folder) {
  out_.close();
  // Clearing the flag gives the new folder its own attempt and its own failure report.
  reportedFailure_ = false;
  path_ = folder.empty() ? std::filesystem::path() : folder / kFileName;
}

void Analytics::Open() {
  if (path_.empty()) return;
  std::error_code ignored;
  // An error here needs no report, because opening the file then fails and is reported below.
  std::filesystem::create_directories(path_.parent_path(), ignored);
  out_.open(path_, std::ios::app | std::ios::binary);
  if (!out_.is_open()) {
    reportedFailure_ = true;
    log_.Report(path_.string() + ": cannot be opened for writing; analytics events are dropped");
  }
}

void Analytics::LevelStarted(std::int32_t level) {
  Track(analytics_event::kLevelStarted, {{"level", level}});
}

void Analytics::LevelCompleted(std::int32_t level, std::int32_t score) {
  Track(analytics_event::kLevelCompleted, {{"level", level}, {"score", score}});
}

void Analytics::LevelFailed(std::int32_t level, std::int32_t score) {
  Track(analytics_event::kLevelFailed, {{"level", level}, {"score", score}});
}

void Analytics::ApplicationLoaded() { Track(analytics_event::kApplicationLoaded); }

void Analytics::Track(std::string_view event, const nlohmann::json& fields) {
  if (!enabled_) return;
  if (!out_.is_open()) {
    // Opened at the first event, and tried only once after a failure.
    if (path_.empty() || reportedFailure_) return;
    Open();
    if (!out_.is_open()) return;
  }
  // Insertion order keeps every line in the same readable order.
  nlohmann::ordered_json line;
  // Counted only once the file is open, so events dropped before that leave no gap in the numbers.
  line["seq"] = ++sequence_;
  line["time"] = IsoTime(clock_());
  line["event"] = event;
  if (segment_ >= 0) line["segment"] = segment_;
  if (fields.is_object()) {
    for (const auto& [name, value] : fields.items()) line[name] = value;
  }
  // Invalid UTF-8 is replaced, since the default handler would throw; the indent of -1 keeps the
  // object on one line.
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
  if (!out_) {
    out_.close();
    reportedFailure_ = true;
    log_.Report(path_.string() + ": cannot be written; analytics events are dropped");
  }
}

// The sequence number and failure flag are kept. A file that does not exist is no error, and the
// next event creates a new one unless an earlier failure still blocks it.
void Analytics::Erase() {
  out_.close();
  if (path_.empty()) return;
  std::error_code error;
  std::filesystem::remove(path_, error);
  if (error) log_.Report(path_.string() + ": cannot be deleted: " + error.message());
}

}  // namespace kit
