// The live instance of a configuration record: its defaults with the current overrides applied,
// rebuilt only when the overrides change, so readers may ask for it at every use.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "kit/config_fields.h"
#include "kit/kit_log.h"
#include "kit/remote_config.h"

namespace kit {

/// Caches `Record` built from its defaults and a RemoteConfig; reports each unused override once
/// per change of the overrides.
template <class Record>
class LiveConfig {
 public:
  /// A live record described by `fields` (which must outlive it).
  explicit LiveConfig(std::span<const ConfigField<Record>> fields) : fields_(fields) {}

  /// The record with `overrides` applied; problems go to `log` when it is given.
  const Record& Get(const RemoteConfig& overrides, KitLog* log) {
    if (!built_ || revision_ != overrides.Revision()) {
      record_ = Record{};
      for (std::string& problem : ApplyOverrides(record_, fields_, overrides)) {
        if (log) log->Report(std::move(problem));
      }
      revision_ = overrides.Revision();
      built_ = true;
    }
    return record_;
  }

 private:
  std::span<const ConfigField<Record>> fields_;
  Record record_{};
  std::uint64_t revision_ = 0;
  bool built_ = false;
};

}  // namespace kit
