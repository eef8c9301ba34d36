// A configuration record described by one table of its fields (name and pointer to member), so
// overrides are applied field by field without code per field. A record lists its table once,
// in declaration order; ApplyOverrides does the rest.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kit/remote_config.h"

namespace kit {

/// One overridable field of `Record`: its name in the settings files and the member it sets.
template <class Record>
struct ConfigField {
  /// The member, by type: a 32-bit integer, a float, a string or a flag.
  using Member = std::variant<std::int32_t Record::*, float Record::*, std::string Record::*,
                              bool Record::*>;
  std::string_view name;  ///< The field's name in a settings file.
  Member member;          ///< The member of `Record` that the value sets.
};

/// Sets every field of `record` that `overrides` holds a value of the right type for. Returns one
/// message per value left unused: a name the table does not know, or a value of the wrong type.
template <class Record>
std::vector<std::string> ApplyOverrides(Record& record, std::span<const ConfigField<Record>> fields,
                                        const RemoteConfig& overrides) {
  std::vector<std::string> problems;
  for (const ConfigField<Record>& field : fields) {
    std::visit(
        [&](auto member) {
          using Value = std::remove_reference_t<decltype(record.*member)>;
          ConfigLookup<Value> lookup = overrides.Get<Value>(field.name);
          if (lookup.value) {
            record.*member = std::move(*lookup.value);
          } else if (!lookup.problem.empty()) {
            problems.push_back(std::move(lookup.problem));
          }
        },
        field.member);
  }
  for (const std::string& name : overrides.Names()) {
    bool known = false;
    for (const ConfigField<Record>& field : fields) known = known || field.name == name;
    if (!known) {
      problems.push_back(std::string(overrides.SourceOf(name)) + ": unknown field \"" + name +
                         "\"; ignored");
    }
  }
  return problems;
}

}  // namespace kit
