// The reader against damaged files: thousands of truncated and mutated copies of the
// fixtures. Each must either be rejected with an offset inside the data, or load into a store
// that saves and loads back unchanged; none may crash, hang or exhaust memory (the sanitizer
// build runs these too).
#include <gtest/gtest.h>

#include <random>

#include "meta/save_file.h"
#include "meta/save_text.h"
#include "meta/testing/save_fixtures.h"

namespace fm {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<Bytes> FixtureFiles() {
  std::vector<Bytes> files;
  for (const std::string& name : testing::SaveFixtureNames()) files.push_back(testing::ReadBytes(testing::SaveFixture(name + ".gd")));
  return files;
}

// Empty when the reader handled `bytes` soundly, else what went wrong.
std::string CheckSoundlyHandled(const Bytes& bytes) {
  const auto loaded = ParseSaveFile(bytes);
  if (!loaded.ok()) {
    const ReadError& error = loaded.error();
    if (error.message.empty()) return "an error without a message";
    if (!error.offset || *error.offset > bytes.size()) return "an error outside the data: " + error.Describe();
    return "";
  }
  const auto again = ParseSaveFile(SerializeSaveFile(loaded.value()));
  if (!again.ok()) return "a loaded store did not load back: " + again.error().Describe();
  if (FormatSaveText(again.value()) != FormatSaveText(loaded.value())) return "a loaded store changed on saving";
  return "";
}

TEST(SaveFileDamage, EveryTruncationIsRejected) {
  // The end record is the last byte, so every shorter prefix lacks it. The large fixture,
  // with hundreds of records of one shape, is cut at every seventh byte to keep this fast.
  const auto files = FixtureFiles();
  ASSERT_FALSE(files.empty());
  for (const Bytes& file : files) {
    const std::size_t step = file.size() > 8000 ? 7 : 1;
    for (std::size_t length = 0; length < file.size(); length += step) {
      const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
      const auto loaded = ParseSaveFile(cut);
      ASSERT_FALSE(loaded.ok()) << "a prefix of " << length << " bytes loaded";
      ASSERT_LE(loaded.error().offset.value_or(SIZE_MAX), length) << loaded.error().Describe();
    }
  }
}

TEST(SaveFileDamage, EverySingleByteFlipIsHandled) {
  const Bytes typical = testing::ReadBytes(testing::SaveFixture("typical.gd"));
  ASSERT_FALSE(typical.empty());
  for (std::size_t i = 0; i < typical.size(); ++i) {
    Bytes flipped = typical;
    flipped[i] ^= 0xFF;
    ASSERT_EQ(CheckSoundlyHandled(flipped), "") << "byte " << i << " flipped";
  }
}

// Values that tend to find faults in length and count fields.
constexpr std::uint32_t kInterestingWords[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x00100000};

Bytes Mutate(Bytes bytes, std::mt19937& random) {
  const int operations = 1 + static_cast<int>(random() % 4);
  for (int n = 0; n < operations && !bytes.empty(); ++n) {
    const std::size_t at = random() % bytes.size();
    switch (random() % 5) {
      case 0:  // a random byte
        bytes[at] = static_cast<std::uint8_t>(random());
        break;
      case 1: {  // an interesting 32-bit word
        const std::uint32_t word = kInterestingWords[random() % std::size(kInterestingWords)];
        for (std::size_t k = 0; k < 4 && at + k < bytes.size(); ++k) bytes[at + k] = static_cast<std::uint8_t>(word >> (8 * k));
        break;
      }
      case 2:  // an inserted byte
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(random()));
        break;
      case 3: {  // a deleted run
        const std::size_t length = std::min<std::size_t>(1 + random() % 16, bytes.size() - at);
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        break;
      }
      default: {  // a duplicated run, as a writer stuck in a loop might leave
        const std::size_t length = std::min<std::size_t>(1 + random() % 64, bytes.size() - at);
        const Bytes run(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
        break;
      }
    }
  }
  return bytes;
}

TEST(SaveFileDamage, RandomMutationsAreHandled) {
  const auto files = FixtureFiles();
  ASSERT_FALSE(files.empty());
  std::mt19937 random(20240611);
  int loaded = 0;
  for (int n = 0; n < 6000; ++n) {
    const Bytes mutant = Mutate(files[static_cast<std::size_t>(n) % files.size()], random);
    ASSERT_EQ(CheckSoundlyHandled(mutant), "") << "mutant " << n;
    loaded += ParseSaveFile(mutant).ok();
  }
  // Most mutants must be caught; a few (payload bytes) legitimately load.
  EXPECT_LT(loaded, 3000);
}

}  // namespace
}  // namespace fm
