// When the kit lets the game show its own rate-the-game screen: never again once the player went
// to the store page from it; otherwise at every n-th query (n from the kit settings), or at once
// when the caller forces it.
#pragma once

#include <cstdint>

namespace kit {

/// The rate-prompt policy.
class RatePrompt {
 public:
  /// A policy that allows the prompt at every `every`-th query (never when 0 or less); `rated`
  /// is whether the player already went to rate the game.
  RatePrompt(std::int32_t every, bool rated);

  /// Whether the rate screen is to be shown now; `force` skips the spacing (but not a rating
  /// already given). Each unforced query counts toward the next allowed one.
  bool ShouldShow(bool force);
  /// The player went to rate the game: no further prompt is allowed.
  void MarkRated() { rated_ = true; }
  /// True once the player went to rate the game.
  bool Rated() const { return rated_; }

 private:
  std::int32_t every_;
  std::int32_t queriesSinceLast_ = 0;
  bool rated_;
};

}  // namespace kit
