/*
 * Maps the two persistent flags to a flat JSON object and back, with the same key constants on
 * both sides; loading borrows RemoteConfig for its typed lookups and messages.
 */
#include "kit/kit_state.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "kit/json_file.h"
#include "kit/remote_config.h"

namespace kit {
namespace {

constexpr std::string_view kConsentWithdrawn = "consent_withdrawn";
constexpr std::string_view kRated = "rated";

}  // namespace

Result<KitState> KitState::Load(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return Result<KitState>::Success({});
  Result<RemoteConfig> fields = RemoteConfig::FromFile(file);
  if (!fields.IsOk()) return Result<KitState>::Failure(fields.Error());
  KitState state;
  // Pairs each key with the field it fills, so a new flag needs a pair here and a line in Save.
  for (auto [name, flag] : {std::pair{kConsentWithdrawn, &state.consentWithdrawn},
                            std::pair{kRated, &state.rated}}) {
    ConfigLookup<bool> lookup = fields.Value().Get<bool>(name);
    // A wrong type fails the whole load, while an absent key keeps its default: {"rated": 1}
    // fails, {} loads as two false flags.
    if (!lookup.problem.empty()) return Result<KitState>::Failure(lookup.problem);
    if (lookup.value) *flag = *lookup.value;
  }
  return Result<KitState>::Success(state);
}

Status KitState::Save(const std::filesystem::path& file) const {
  nlohmann::ordered_json json;
  json[std::string(kConsentWithdrawn)] = consentWithdrawn;
  json[std::string(kRated)] = rated;
  return WriteFileAtomically(file, json.dump(2) + "\n");
}

}  // namespace kit
