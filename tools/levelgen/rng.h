// Deterministic random numbers: the same seed gives the same sequence on every platform,
// which the standard distributions do not promise.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace levelgen {

/// SplitMix64 generator with a few portable helpers.
class Rng {
 public:
  /// A generator started from the seed.
  explicit Rng(uint64_t seed) : state_(seed) {}

  /// The next 64 random bits.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// Uniform in [0, 1).
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  /// Uniform in [lo, hi).
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  /// Uniform integer in [lo, hi] (inclusive).
  int Int(int lo, int hi) {
    return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
  }
  /// True with probability p.
  bool Chance(double p) { return Uniform() < p; }
  /// Fisher-Yates shuffle.
  template <class T>
  void Shuffle(std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[Next() % i]);
  }

 private:
  uint64_t state_;
};

/// FNV-1a hash of a name, ignoring ASCII case (level names compare without case).
inline uint64_t HashName(std::string_view name) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (char c : name) {
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    h ^= static_cast<unsigned char>(lower);
    h *= 0x100000001B3ull;
  }
  return h;
}

}  // namespace levelgen
