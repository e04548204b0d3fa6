/*
 * Tests that the three mini-game loaders read XML text from the fake device into static level
 * tables, and checks those tables through their string renderings. Each test puts file text into
 * device.files and calls loadAll, which runs loadRoul, loadDance and loadBall and returns
 * everything they printed. It then compares the rendered rows with expected ones. The cases cover
 * missing files, default values, nesting, case-sensitive names, the end of the MiniGame element,
 * reloading, text encodings and the index lookup miniGameRecordAt.
 */
#include "game/level/MiniGameConfiguration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/MiniGameFilesTesting.h"

namespace plimova {
namespace {

using testing::ConfigurationDevice;
using testing::kBallsFile;
using testing::kDanceFile;
using testing::kRoulFile;

// The text as UTF-16LE with a byte-order mark, each byte widened.
std::string utf16Document(const std::string& text) {
  // Each char is followed by a zero byte, so only ASCII text comes out as correct UTF-16LE; "ab"
  // becomes the mark, 'a', NUL, 'b', NUL.
  std::string bytes = "\xFF\xFE";
  for (char c : text) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// Each level as "names|prefix".
std::vector<std::string> ballTable() {
  std::vector<std::string> rows;
  for (const GMiniGameBallLevelConfig& level : MiniGameConfiguration::ball()) {
    std::string row;
    // Every name gets a trailing comma, so two names render as "a.png,b.png," and one empty name
    // renders as a lone ",".
    for (const yvo::String& name : level.imageFilenames) row += std::string(name.c_str()) + ",";
    rows.push_back(row + "|" + level.correctImagePngPrefixPath.c_str());
  }
  return rows;
}

// Each level as "widths|speed".
std::vector<std::string> danceTable() {
  std::vector<std::string> rows;
  for (const GMiniGameDanceLevelConfig& level : MiniGameConfiguration::dance()) {
    std::string row;
    // std::to_string prints floats with six decimals, so a width of 120 renders as 120.000000.
    for (float width : level.blockWidths) row += std::to_string(width) + ",";
    rows.push_back(row + "|" + std::to_string(level.speed));
  }
  return rows;
}

// Each level as "angle1,angle2,speed".
std::vector<std::string> roulTable() {
  std::vector<std::string> rows;
  for (const GMiniGameRoulLevelConfig& level : MiniGameConfiguration::roul()) {
    // Expected rows such as "15,35,250" have no decimals, which shows that these three fields are
    // integral, unlike the dance speed.
    rows.push_back(std::to_string(level.angle1) + "," + std::to_string(level.angle2) + "," +
                   std::to_string(level.speed));
  }
  return rows;
}

// The tables are reached through static accessors, so each table holds whatever the most recent
// load left in it.
class MiniGameConfigurationTest : public ::testing::Test {
 protected:
  // Loads the three files, with the log captured.
  std::string loadAll() {
    ::testing::internal::CaptureStdout();
    // This call order fixes the order of the log lines in the first test: roul, then dance, then
    // balls.
    MiniGameConfiguration::loadRoul();
    MiniGameConfiguration::loadDance();
    MiniGameConfiguration::loadBall();
    return ::testing::internal::GetCapturedStdout();
  }

  // Its files member is the store the loaders read from; tests put, replace or clear entries in it
  // before each load.
  ConfigurationDevice device;
};

TEST_F(MiniGameConfigurationTest, MissingFilesLogOneLineEachAndLeaveTheTablesEmpty) {
  device.files->put(kBallsFile,
                    "<MiniGame><level><ImageFilenames value=\"a\"/></level></MiniGame>");
  device.files->put(kDanceFile, "<MiniGame><level><speed value=\"3\"/></level></MiniGame>");
  device.files->put(kRoulFile, "<MiniGame><level><speed value=\"3\"/></level></MiniGame>");
  // The first load gives every table one level, so the empty checks below show that a failed load
  // also empties a table.
  loadAll();
  ASSERT_EQ(roulTable().size(), 1u);
  // With the store empty, every loader misses its path.
  device.files->files.clear();
  // Each miss prints one ERR line with the path that was looked up, ending in CRLF.
  EXPECT_EQ(loadAll(),
            "ERR: Unable to find configuration for the minigame: "
            "levels/minigames/roul/MiniGameConfiguration.xml\r\n"
            "ERR: Unable to find configuration for the minigame: "
            "levels/minigames/dance/MiniGameConfiguration.xml\r\n"
            "ERR: Unable to find configuration for the minigame: "
            "levels/minigames/balls/MiniGameConfiguration.xml\r\n");
  EXPECT_TRUE(ballTable().empty());
  EXPECT_TRUE(danceTable().empty());
  EXPECT_TRUE(roulTable().empty());
}

TEST_F(MiniGameConfigurationTest, FileContentGivesTheTables) {
  struct Case {
    const char* label;
    const char* text;
    std::vector<std::string> balls;
    std::vector<std::string> dance;
    std::vector<std::string> roul;
  };
  // In the cases below, a later prefix replaces an earlier one (only p/two survives), while file
  // names and widths build up in order. A missing dance speed defaults to 250, a missing roul
  // value to 0, and an element without value reads as 0 or as an empty name. Level and Speed are
  // not recognised because names compare with case. A level after the closing MiniGame is never
  // read.
  const Case cases[] = {
      {"no level", "<MiniGame><other value=\"1\"/></MiniGame>", {}, {}, {}},
      {"two levels",
       "<MiniGame><level><ImageFilenames value=\"a.png\"/><ImageFilenames value=\"b.png\"/>"
       "<CorrectImagePngPrefixPath value=\"p/one\"/><CorrectImagePngPrefixPath value=\"p/two\"/>"
       "<BlockWidths value=\"120\"/><BlockWidths value=\"90\"/><speed value=\"250\"/>"
       "<angle1 value=\"15\"/><angle2 value=\"35\"/></level>"
       "<level><speed value=\"7\"/></level></MiniGame>",
       {"a.png,b.png,|p/two", "|"},
       {"120.000000,90.000000,|250.000000", "|7.000000"},
       {"15,35,250", "0,0,7"}},
      {"nested level and skipped elements",
       "<MiniGame><group><level><angle1 value=\"4\"/></level></group><junk/>"
       "<level/></MiniGame>",
       {"|", "|"},
       {"|250.000000", "|250.000000"},
       {"4,0,0", "0,0,0"}},
      {"values without value",
       "<MiniGame><level><ImageFilenames/><CorrectImagePngPrefixPath/><BlockWidths/>"
       "<speed/><angle1/><angle2 other=\"3\"/></level></MiniGame>",
       {",|"},
       {"0.000000,|0.000000"},
       {"0,0,0"}},
      {"names compare with case",
       "<MiniGame><Level><speed value=\"1\"/></Level><level><Speed value=\"2\"/>"
       "<imagefilenames value=\"x\"/></level></MiniGame>",
       {"|"},
       {"|250.000000"},
       {"0,0,0"}},
      {"reading stops at the end of MiniGame",
       "<Root><MiniGame><level><angle1 value=\"1\"/></level></MiniGame>"
       "<level><angle1 value=\"2\"/></level></Root>",
       {"|"},
       {"|250.000000"},
       {"1,0,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Every file gets the same text, so each loader also meets the elements meant for the others
    // and has to ignore them.
    for (const char* file : {kBallsFile, kDanceFile, kRoulFile}) device.files->put(file, c.text);
    // All of these files exist, so nothing is logged, even for the unusual shapes.
    EXPECT_EQ(loadAll(), "");
    EXPECT_EQ(ballTable(), c.balls);
    EXPECT_EQ(danceTable(), c.dance);
    EXPECT_EQ(roulTable(), c.roul);
  }
}

// A reload with one level after two leaves one row, which shows that loading replaces the table
// instead of appending to it.
TEST_F(MiniGameConfigurationTest, LoadingAgainReplacesTheTable) {
  device.files->put(kRoulFile,
                    "<MiniGame><level><angle1 value=\"1\"/></level>"
                    "<level><angle1 value=\"2\"/></level></MiniGame>");
  loadAll();
  device.files->put(kRoulFile, "<MiniGame><level><angle1 value=\"9\"/></level></MiniGame>");
  loadAll();
  EXPECT_EQ(roulTable(), std::vector<std::string>({"9,0,0"}));
}

TEST_F(MiniGameConfigurationTest, EncodingsGiveTheSameTables) {
  const std::string text =
      "<?xml version=\"1.0\"?><MiniGame><level><ImageFilenames value=\"a.png\"/>"
      "<BlockWidths value=\"60\"/><speed value=\"300\"/><angle1 value=\"10\"/>"
      "<angle2 value=\"30\"/></level></MiniGame>";
  // The plain text, its UTF-16LE form, and the text behind a three-byte prefix must all give the
  // same rows.
  const std::string documents[] = {text, utf16Document(text), "\xEF\xBB\xBF" + text};
  std::vector<std::string> first;
  for (const std::string& document : documents) {
    for (const char* file : {kBallsFile, kDanceFile, kRoulFile}) device.files->put(file, document);
    loadAll();
    std::vector<std::string> all = ballTable();
    for (const std::string& row : danceTable()) all.push_back(row);
    for (const std::string& row : roulTable()) all.push_back(row);
    // The first document's rows become the reference that each later document must match.
    if (first.empty()) first = all;
    EXPECT_EQ(all, first);
  }
  // Checking the reference itself keeps the test from passing when every encoding reads nothing.
  EXPECT_EQ(first, std::vector<std::string>({"a.png,|", "60.000000,|300.000000", "10,30,300"}));
}

// Both out-of-range negatives give nullptr, as an unsigned comparison would: -1 becomes 4294967295
// and INT32_MIN becomes 2147483648, and each is larger than the size of 2.
TEST_F(MiniGameConfigurationTest, RecordIndexIsComparedWithoutSign) {
  yvo::Array<GMiniGameRoulLevelConfig> records;
  records.append(GMiniGameRoulLevelConfig());
  records.append(GMiniGameRoulLevelConfig());
  EXPECT_EQ(miniGameRecordAt(records, 0), &records[0]);
  EXPECT_EQ(miniGameRecordAt(records, 1), &records[1]);
  EXPECT_EQ(miniGameRecordAt(records, 2), nullptr);
  EXPECT_EQ(miniGameRecordAt(records, -1), nullptr);
  EXPECT_EQ(miniGameRecordAt(records, INT32_MIN), nullptr);
}

}  // namespace
}  // namespace plimova
