/*
 * Plays the first level through the level harness, either with no input or with a scripted list of
 * inputs, and checks the outcome of the day. play() starts level 1, runs the script and gathers
 * the outcome, the state hash and the saved document into a Played record. expectGolden() first
 * requires two fresh runs to agree, then compares the first run with the stored golden document
 * and hash. expectValues() checks single outcome values against a ".expected" file. Setting
 * PLIMOVA_WRITE_GOLDEN to "1" writes the golden files instead of comparing them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/NameRegistry.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "tests/support/LevelHarness.h"

namespace plimova {
namespace {

using testing::LevelHarness;
using testing::ScriptInput;

// Each script's files sit here, named after the script plus a suffix such as ".golden.xml",
// ".golden.hash" or ".expected".
const std::string kData = std::string(YVO_TEST_DATA_DIR) + "/level/";
// Far beyond a day of the first level, so a day that never ends shows as a failure.
constexpr uint32_t kPlayDayLimitMs = 600000;

// A file that cannot be opened reads as an empty string, so a missing golden or expected file
// shows up as a mismatch or as an empty value list.
std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Truncates, so the golden files only ever hold the latest run.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
}

// Only the exact value "1" turns writing on; "true", "yes" or an unset variable all compare
// instead.
bool writingGolden() {
  const char* value = std::getenv("PLIMOVA_WRITE_GOLDEN");
  return value && std::string(value) == "1";
}

// If the harness fails to start, these defaults are what the tests see.
struct Played {
  bool finished = false;
  bool won = false;
  int32_t stars = 0;
  int32_t served = 0;
  int32_t lost = 0;
  int32_t appeared = 0;
  float money[GGameLevelScene::kMoneySlotCount] = {};
  uint64_t hash = 0;
  std::string document;
};

Played play(const std::string& script) {
  Played played;
  const std::vector<ScriptInput> inputs = testing::levelScript(script);
  LevelHarness harness(YVO_ASSETS_DIR);
  if (!harness.start(1)) {
    ADD_FAILURE() << harness.getError();
    return played;
  }
  // finished is true only when the harness reports that the day ended within kPlayDayLimitMs.
  played.finished = harness.run(inputs, kPlayDayLimitMs);
  GGameLevelScene* level = harness.getLevel();
  played.won = harness.isWon();
  played.stars = level->getStars();
  played.served = level->getServedClients();
  played.lost = level->getLostClients();
  // Arrivals are counted by the harness, apart from the level's served and lost counters, so the
  // idle test can check that every arrival was lost.
  played.appeared = harness.countAppearedClients();
  for (int32_t slot = 0; slot < GGameLevelScene::kMoneySlotCount; ++slot) {
    played.money[slot] = level->getRealMoney(slot);
  }
  played.hash = harness.stateHash();
  played.document = harness.savedText();
  return played;
}

// Two runs of the script agree with each other and with the golden document and hash.
void expectGolden(const std::string& script, const Played& first, const Played& second) {
  // Before any comparison with the files, two separate runs of the same script must yield the same
  // hash and document.
  EXPECT_EQ(first.hash, second.hash);
  EXPECT_EQ(first.document, second.document);
  const std::string documentPath = kData + script + ".golden.xml";
  const std::string hashPath = kData + script + ".golden.hash";
  // In writing mode the first run becomes the golden pair, and the run-to-run checks above still
  // apply.
  if (writingGolden()) {
    writeFile(documentPath, first.document);
    // The hash file holds the hash text plus a newline, which is why the comparison below adds
    // "\n" too.
    writeFile(hashPath, testing::hashText(first.hash) + "\n");
    return;
  }
  EXPECT_EQ(first.document, readFile(documentPath));
  EXPECT_EQ(testing::hashText(first.hash) + "\n", readFile(hashPath));
}

// The values worked out for a script, "name value" a line.
std::vector<std::pair<std::string, double>> expectedValues(const std::string& script) {
  std::vector<std::pair<std::string, double>> values;
  std::istringstream lines(readFile(kData + script + ".expected"));
  std::string line;
  while (std::getline(lines, line)) {
    // Blank lines and '#' lines are skipped. A line whose second word is not a number is dropped
    // without a failure, while "served 9" yields {"served", 9.0}.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string name;
    double value = 0.0;
    // Any words after the value are ignored.
    if (words >> name >> value) values.push_back({name, value});
  }
  return values;
}

// Money slots are named "money0" up to one less than kMoneySlotCount. An unknown name adds a
// failure and returns -1, so that line's comparison fails as well.
double actualValue(const Played& played, const std::string& name) {
  if (name == "won") return played.won ? 1.0 : 0.0;
  if (name == "stars") return played.stars;
  if (name == "served") return played.served;
  if (name == "lost") return played.lost;
  if (name == "appeared") return played.appeared;
  for (int32_t slot = 0; slot < GGameLevelScene::kMoneySlotCount; ++slot) {
    if (name == "money" + std::to_string(slot)) return played.money[slot];
  }
  ADD_FAILURE() << "unknown value " << name;
  return -1.0;
}

void expectValues(const std::string& script, const Played& played) {
  const auto values = expectedValues(script);
  // An empty list means the file is missing or holds no values, and that must not pass as success.
  EXPECT_FALSE(values.empty());
  for (const auto& value : values) {
    // The comparison is exact. A float converts to double exactly, so the file must hold the exact
    // value the run produced.
    EXPECT_EQ(actualValue(played, value.first), value.second) << value.first;
  }
}

TEST(LevelPlay, TheFirstLevelIsSetUpForItsDay) {
  LevelHarness harness(YVO_ASSETS_DIR);
  ASSERT_TRUE(harness.start(1)) << harness.getError();
  GGameLevelScene* level = harness.getLevel();
  ASSERT_NE(level->getHero(), nullptr);
  // The hero begins the day standing at the x of its place.
  EXPECT_EQ(level->getHero()->getPosition().x, level->getHeroPlace()->getPosition().x);
  EXPECT_EQ(level->getQueuePlaces().size(), 4u);
  // Five places the club owns, and the two pads the shop sells later, which the day hides.
  EXPECT_EQ(level->getLocations().size(), 7u);
  for (GLocationNode* location : level->getLocations()) {
    const std::string name = yvo::NameRegistry::getName(location->getName()).c_str();
    const bool sold = name == "DancePad3" || name == "DancePad4";
    EXPECT_EQ(location->isVisible(), !sold) << name;
    EXPECT_EQ(location->getEnabled(), !sold) << name;
    EXPECT_EQ(location->getLocationConfig() != nullptr, !sold) << name;
  }
  EXPECT_EQ(level->getWaves().size(), 12u);
  EXPECT_EQ(level->getWaves()[0].countdown, 1000);
  EXPECT_FALSE(level->isDayClockStopped());
  // One harness step is 20 ms: the day clock reads 20 and the first wave's countdown drops from
  // 1000 to 980.
  harness.step();
  EXPECT_EQ(level->getDayClock(), 20);
  EXPECT_EQ(level->getWaves()[0].countdown, 980);
}

TEST(LevelPlay, AnIdleDayIsLostWithEveryClientThatCame) {
  const Played first = play("idle");
  ASSERT_TRUE(first.finished);
  EXPECT_FALSE(first.won);
  EXPECT_EQ(first.served, 0);
  EXPECT_EQ(first.lost, first.appeared);
  for (float money : first.money) EXPECT_EQ(money, 0.0f);
  EXPECT_EQ(first.stars, 0);
  // The second play("idle") is a fresh run that serves the determinism check.
  expectGolden("idle", first, play("idle"));
}

TEST(LevelPlay, AnIdleFirstDayLosesTheNineClientsThatCome) {
  expectValues("idle", play("idle"));
}

TEST(LevelPlay, ServingEveryClientWinsTheDay) {
  const Played first = play("serve");
  ASSERT_TRUE(first.finished);
  expectValues("serve", first);
  expectGolden("serve", first, play("serve"));
}

}  // namespace
}  // namespace plimova
