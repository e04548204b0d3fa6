/*
 * Checks that end-to-end scripts load against the built content. Each test writes script text to a
 * temporary file and loads it through a SceneLayout read from YVO_ASSETS_DIR. It then checks the
 * rectangles of the derived points, the ordered step list, the line-numbered error for each bad
 * script, the `${NAME}` value substitution and the players XML built from the seeds. The fixture's
 * load starts from a fresh script each time, so one test can load several scripts in a row.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/EndToEndScript.h"
#include "tests/support/SceneLayout.h"

namespace plimova {
// Named: the tests of this folder share unity files.
namespace end_to_end_script {

using yvo::testing::DesignRect;
using yvo::testing::EndToEndScript;
using yvo::testing::SceneLayout;

// Scripts are read against the built content; each case is a script and the error it must
// give ("" when it loads).
class EndToEndScriptParsing : public ::testing::Test {
 protected:
  // Writes the text to a temporary file, loads it into a fresh script_ and deletes the file. It
  // returns the script's own result, and on failure error holds the message.
  bool load(const std::string& text, std::string& error) {
    const std::string path = ::testing::TempDir() + "end_to_end_script_test.e2e";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load opens it.
    std::ofstream(path) << text;
    // Without this reset, points and steps from an earlier load in the same test could remain,
    // since several tests call load more than once.
    script_ = EndToEndScript();
    const bool loaded = script_.load(path, layout_, error);
    std::remove(path.c_str());
    return loaded;
  }
  // at throws for an unknown point, so a missing name fails the test instead of reading an empty
  // rectangle.
  const DesignRect& rect(const std::string& point) { return script_.points().at(point).rect; }

  // Reads the scene layouts from the built content; every load in a test uses the same layout.
  SceneLayout layout_{YVO_ASSETS_DIR};
  EndToEndScript script_;
};

const char kMap[] =
    "point Level1 scenes/MapScene.zscn Scene/LevelButtons/Level1\n"
    "point Level10 scenes/MapScene.zscn Scene/LevelButtons/Level10\n";

// Here span's rectangle starts at Level1's left edge and ends at Level10's right edge. part takes
// fractions of its outer point: with a first height of 60, FY 0.5 puts Band 30 below the button's
// top and FH 0.25 makes it 15 tall.
TEST_F(EndToEndScriptParsing, PlacesDerivedPointsFromTheBuiltScenes) {
  std::string error;
  ASSERT_TRUE(load(std::string(kMap) +
                       "span Row Level1 Level10\n"
                       "part Band Row 0 0.5 1 0.25\n"
                       "inside Star Level1 scenes/templates/MapButton.zscn MapButton/Star "
                       "scenes/images/Map/GoldStar.png\n"
                       "paths Cars scenes/MapCarPaths.xml\n",
                   error))
      << error;
  const DesignRect first = rect("Level1");
  const DesignRect last = rect("Level10");
  EXPECT_GT(last.x, first.x);
  EXPECT_FLOAT_EQ(rect("Row").x, first.x);
  EXPECT_FLOAT_EQ(rect("Row").width, last.x + last.width - first.x);
  EXPECT_FLOAT_EQ(rect("Band").y, first.y + first.height * 0.5f);
  EXPECT_FLOAT_EQ(rect("Band").height, first.height * 0.25f);
  // The star sits at the button's top right, as the template places it.
  EXPECT_GT(rect("Star").x, first.x + first.width / 2.0f);
  EXPECT_LT(rect("Star").y, first.y + first.height / 2.0f);
  EXPECT_GT(rect("Star").width, 0.0f);
  // The paths point is given an area from the path file, so both sides must be positive.
  EXPECT_GT(rect("Cars").width, 0.0f);
  EXPECT_GT(rect("Cars").height, 0.0f);
}

// tint on Level1 replaces its colour with the template's NormalDisable colour and leaves hasDimmed
// false. dim on Level10 keeps the plain look colour and stores the state colour apart in
// dimmedColor.
TEST_F(EndToEndScriptParsing, TintReplacesTheLookAndDimAddsOne) {
  std::string error;
  ASSERT_TRUE(load(std::string(kMap) +
                       "look Level1 0.5 0.2 atlases/Map.xml#Map_Button\n"
                       "look Level10 0.5 0.2 atlases/Map.xml#Map_Button\n"
                       "tint Level1 scenes/templates/MapButton.zscn NormalDisable\n"
                       "dim Level10 scenes/templates/MapButton.zscn NormalDisable\n",
                   error))
      << error;
  const EndToEndScript::Point& locked = script_.points().at("Level1");
  const EndToEndScript::Point& open = script_.points().at("Level10");
  EXPECT_FALSE(locked.hasDimmed);
  ASSERT_TRUE(open.hasDimmed);
  // Both points took their state colour from the same template state, so the replaced red equals
  // the stored dimmed red.
  EXPECT_EQ(locked.color.red, open.dimmedColor.red);
  // The disabled state is darker than the plain look, so the tinted red is below the untinted one.
  EXPECT_LT(locked.color.red, open.color.red);
}

TEST_F(EndToEndScriptParsing, ReadsTheStepsInOrder) {
  std::string error;
  ASSERT_TRUE(
      load(std::string(kMap) +
               "hover Level1\npause 600\nkeep Level10\ndiffers Level10 0 1500\nsame Level10\n"
               "profile Ann MaxUnlockedLevelIndex 1000 5000\ntype wolf dawn\nstill Level1 300\n",
           error))
      << error;
  // Each of the eight lines makes one step. The point lines in kMap make none.
  ASSERT_EQ(script_.steps().size(), 8u);
  EXPECT_EQ(script_.steps()[0].verb, "hover");
  // Words exclude the verb: "differs Level10 0 1500" gives three words and the profile line gives
  // four.
  EXPECT_EQ(script_.steps()[3].words.size(), 3u);
  EXPECT_EQ(script_.steps()[5].words.size(), 4u);
  // type keeps the rest of its line as one word, space included.
  EXPECT_EQ(script_.steps()[6].words[0], "wolf dawn");
  EXPECT_EQ(script_.steps()[7].words.size(), 2u);
}

// A script line and the exact error its load must return.
struct BadScript {
  const char* text;
  const char* error;
};

const BadScript kBadScripts[] = {
    {"same Level1\n", "line 3: same Level1 before any keep of it"},
    {"differs Level1 100\n", "line 3: differs Level1 before any keep of it"},
    {"keep Nowhere\n", "line 3: unknown point Nowhere"},
    {"still Nowhere 100\n", "line 3: unknown point Nowhere"},
    {"still Level1\n", "line 3: unknown step or wrong number of words: still Level1"},
    {"wait Level1 100\n", "line 3: point Level1 is unknown or has no look"},
    {"keyuntil e Level1 100\n", "line 3: point Level1 is unknown or has no look"},
    {"keyuntil e 100\n", "line 3: unknown step or wrong number of words: keyuntil e 100"},
    {"pause\n", "line 3: unknown step or wrong number of words: pause"},
    {"changes Level1 100\n", "line 3: unknown step or wrong number of words: changes Level1 100"},
    {"keep Level1\ndiffers Level1 0 20 5\n",
     "line 4: unknown step or wrong number of words: differs Level1 0 20 5"},
    {"jump Level1\n", "line 3: unknown step or wrong number of words: jump Level1"},
    {"part Band Level1 0 0 0 1\n", "line 3: part NAME OF FX FY FW FH, after point OF"},
    {"span Row Level1 Nowhere\n", "line 3: span NAME A B, after points A and B"},
    {"inside Star Nowhere scenes/templates/MapButton.zscn MapButton/Star\n",
     "line 3: inside NAME OUTER SCENE NODEPATH [PICTURE], after point OUTER"},
    {"paths Cars scenes/NoSuchPaths.xml\n", "line 3: no path point in scenes/NoSuchPaths.xml"},
    {"tint Level1 scenes/templates/MapButton.zscn NormalDisable\n",
     "line 3: tint NAME SCENE STATE, after the point's look"},
    // A card is closed where its look shows: without a look it could never be seen.
    {"card Level1\n", "line 3: card NAME, after the point's look"},
    // "either" needs two points or more to choose from, each with a look.
    {"look Level1 0.5 0.2 atlases/Map.xml#Map_Button\neither 100 Level1\n",
     "line 4: unknown step or wrong number of words: either 100 Level1"},
    {"look Level1 0.5 0.2 atlases/Map.xml#Map_Button\neither 100 Level1 Level10\n",
     "line 4: point Level10 is unknown or has no look"},
    // A cue is a sound file of the content that decodes.
    {"cue Click\n", "line 3: cue NAME FILE"},
    {"cue Click sounds/NoSuchSound.wav\n", "line 3: sounds/NoSuchSound.wav does not decode"},
    {"cue Click scenes/MapScene.zscn\n", "line 3: scenes/MapScene.zscn does not decode"},
    {"heard 100 Click\n", "line 3: unknown cue Click"},
    {"cue Click sounds/ButtonClick.wav\nheard 100\n",
     "line 4: unknown step or wrong number of words: heard 100"},
    {"cue Click sounds/ButtonClick.wav\nheard 100 Click Won\n", "line 4: unknown cue Won"},
    {"above Menu -40\n", "line 3: above Menu before any loud of it"},
    {"mark now\n", "line 3: unknown step or wrong number of words: mark now"},
    {"loud Menu 100\nabove Menu\n", "line 4: unknown step or wrong number of words: above Menu"},
    // A lit frame and stock dots belong to a place of the club, not to a queue place.
    {"lit Pad -88 -58 176 116\n", "line 3: lit SEAT DX DY WIDTH HEIGHT, after seat SEAT place"},
    {"seat Q queue Level1 0 0\nlit Q -88 -58 176 116\n",
     "line 4: lit SEAT DX DY WIDTH HEIGHT, after seat SEAT place"},
    {"seat Bar place Level1 0 0 Water\nstock Bar -45 -140 15 0 "
     "atlases/Locations.xml#Loc_CapacityDot\n",
     "line 4: stock SEAT DX DY STEP COUNT PICTURE, after seat SEAT place"},
    {"seat Bar place Level1 0 0 Water\nstock Bar -45 -140 15 6 atlases/Locations.xml#NoSuchDot\n",
     "line 4: unreadable picture atlases/Locations.xml#NoSuchDot"},
};

// cue lines define names and add no step, so only loud, above, mark and heard remain.
TEST_F(EndToEndScriptParsing, ReadsCuesAndTheStepsThatListenForThem) {
  std::string error;
  ASSERT_TRUE(load(std::string(kMap) +
                       "cue Click sounds/ButtonClick.wav\ncue Won sounds/LevelWon.wav\n"
                       "loud Menu 3000\nabove Menu -40\nmark\nheard 3000 Click Won Click\n",
                   error))
      << error;
  ASSERT_EQ(script_.steps().size(), 4u);
  EXPECT_EQ(script_.steps()[1].verb, "above");
  EXPECT_EQ(script_.steps()[2].verb, "mark");
  // The same cue may be listed twice: "3000 Click Won Click" counts as four words.
  EXPECT_EQ(script_.steps()[3].words.size(), 4u);
}

// Only the first problem is reported, with the line it was found on.
TEST_F(EndToEndScriptParsing, NamesTheFirstProblemWithItsLine) {
  for (const BadScript& bad : kBadScripts) {
    SCOPED_TRACE(bad.text);
    std::string error;
    EXPECT_FALSE(load(std::string(kMap) + bad.text, error));
    EXPECT_EQ(error, bad.error);
  }
}

// Here `${N}` is replaced before the line is parsed. With N = 1, Level`${N}` names Level1's node,
// and `${N}${N}` becomes "11".
TEST_F(EndToEndScriptParsing, ValuesFillTheirNamesBeforeALineIsRead) {
  const std::string path = ::testing::TempDir() + "end_to_end_script_values.e2e";
  std::ofstream(path) << kMap << "point Card scenes/MapScene.zscn Scene/LevelButtons/Level${N}\n"
                      << "seed Ann int LevelIndex ${N}${N}\n";
  std::string error;
  // This overload takes the name-to-value map that fills `${...}`.
  ASSERT_TRUE(script_.load(path, layout_, {{"N", "1"}}, error)) << error;
  EXPECT_EQ(rect("Card").x, rect("Level1").x);
  EXPECT_NE(script_.seededPlayers().find("Value=\"11\""), std::string::npos);
  EndToEndScript other;
  EXPECT_FALSE(other.load(path, layout_, {{"M", "1"}}, error));
  EXPECT_EQ(error, "line 3: no value for ${N}");
  std::remove(path.c_str());
}

// A value "#" leaves its line out of a run, so one script serves runs that differ by steps.
TEST_F(EndToEndScriptParsing, AValueThatMakesALineACommentLeavesItOut) {
  const std::string path = ::testing::TempDir() + "end_to_end_script_left_out.e2e";
  // With ONLY set to "#", both lines become comments even when spaces come before the value. Only
  // "pause 20" is left, so its one word is "20".
  std::ofstream(path) << kMap << "${ONLY}pause 10\n"
                      << "  ${ONLY} screenshot only\n"
                      << "pause 20\n";
  std::string error;
  ASSERT_TRUE(script_.load(path, layout_, {{"ONLY", "#"}}, error)) << error;
  ASSERT_EQ(script_.steps().size(), 1u);
  EXPECT_EQ(script_.steps()[0].words[0], "20");
  EndToEndScript kept;
  // With ONLY empty, all three lines are read as steps.
  ASSERT_TRUE(kept.load(path, layout_, {{"ONLY", ""}}, error)) << error;
  EXPECT_EQ(kept.steps().size(), 3u);
  std::remove(path.c_str());
}

// The common profile holds what every player shares, the video driver among it.
TEST_F(EndToEndScriptParsing, CommonParametersGoToTheCommonProfileBesideTheSeeds) {
  std::string error;
  // A common parameter goes into CommonProfile, and a seed goes into a Profile named after its
  // player, which is marked Active.
  ASSERT_TRUE(load("common int VideoDriver 3\nseed Ann int LevelIndex 3\n", error)) << error;
  EXPECT_EQ(script_.seededPlayers(),
            "<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters>"
            "<int Name=\"VideoDriver\" Value=\"3\"/></Parameters></CommonProfile>"
            "<Profile Name=\"Ann\" Active=\"true\"><Parameters>"
            "<int Name=\"LevelIndex\" Value=\"3\"/></Parameters></Profile></Profiles>\n");
  EXPECT_FALSE(load("common float Speed 2\n", error));
  EXPECT_EQ(error, "line 1: common int|bool|string NAME VALUE");
  // A verb alone on its line is rejected.
  EXPECT_FALSE(load("exits\n", error));
}

TEST_F(EndToEndScriptParsing, SeedsWriteThePlayersFileTheGameStartsFrom) {
  std::string error;
  ASSERT_TRUE(
      load("seed Ann int LevelIndex 3\n"
           "seed Bo bool ShowTutorialOn true\n"
           "seed Ann string Level1Stats 1500;60000;10\n",
           error))
      << error;
  // Ann's two seeds share one Profile in line order even though Bo's seed comes between them. Only
  // Ann is Active. CommonProfile is written as an empty Parameters element.
  EXPECT_EQ(script_.seededPlayers(),
            "<?xml version=\"1.0\"?>\n<Profiles><CommonProfile><Parameters/></CommonProfile>"
            "<Profile Name=\"Ann\" Active=\"true\"><Parameters>"
            "<int Name=\"LevelIndex\" Value=\"3\"/>"
            "<string Name=\"Level1Stats\" Value=\"1500;60000;10\"/></Parameters></Profile>"
            "<Profile Name=\"Bo\"><Parameters><bool Name=\"ShowTutorialOn\" Value=\"true\"/>"
            "</Parameters></Profile></Profiles>\n");
  EXPECT_FALSE(load("seed Ann float Speed 2\n", error));
  EXPECT_EQ(error, "line 1: seed PLAYER int|bool|string NAME VALUE");
  // No seeds, no file: the game starts from a fresh data folder.
  ASSERT_TRUE(load(kMap, error)) << error;
  // With no seed and no common line, the string is empty.
  EXPECT_EQ(script_.seededPlayers(), "");
}

// The day the memory measure plays (tools/play_day) loads for every club, from its own level
// file, with or without the shop's steps, and draws through the driver asked for.
TEST_F(EndToEndScriptParsing, TheBusyDayLoadsForEveryClub) {
  // Settings 1 to 4 give levels 2, 13, 24 and 35, by (setting - 1) * 11 + 2, and PREVIOUS is one
  // less. An empty SHOPRUN keeps the shop's lines, and "#" turns them into comments.
  for (int32_t setting = 1; setting <= 4; ++setting) {
    for (const char* shop : {"", "#"}) {
      SCOPED_TRACE("setting " + std::to_string(setting) + (*shop ? ", no shop" : ", shop"));
      const int32_t level = (setting - 1) * 11 + 2;
      std::string error;
      // Reset, so steps from the last pass do not add up.
      script_ = EndToEndScript();
      ASSERT_TRUE(script_.load(std::string(YVO_TEST_DATA_DIR) + "/e2e/busy_day.e2e", layout_,
                               {{"LEVEL", std::to_string(level)},
                                {"PREVIOUS", std::to_string(level - 1)},
                                {"SETTING", std::to_string(setting)},
                                {"DRIVER", "2"},
                                {"SHOPRUN", shop}},
                               error))
          << error;
      const std::vector<EndToEndScript::Step>& steps = script_.steps();
      ASSERT_GE(steps.size(), 2u);
      // Leaving out the shop's lines changes which verb comes first.
      EXPECT_EQ(steps.front().verb, *shop ? "wait" : "either");
      EXPECT_EQ(steps[steps.size() - 2].verb, "serve");
      // The DRIVER value must show up as the common VideoDriver parameter.
      EXPECT_NE(script_.seededPlayers().find("<int Name=\"VideoDriver\" Value=\"2\"/>"),
                std::string::npos);
      EXPECT_NE(script_.seededPlayers().find("<int Name=\"LevelIndex\" Value=\"" +
                                             std::to_string(level) + "\"/>"),
                std::string::npos);
    }
  }
}

}  // namespace end_to_end_script
}  // namespace plimova
