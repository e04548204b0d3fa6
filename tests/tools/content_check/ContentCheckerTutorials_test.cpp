// The tutorials name only what their level, scene or club has.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ContentCopy.h"

namespace plimova {
namespace content_checker_tutorials {

using namespace testing;

// One edit to the first level's tutorial, and the text of the problem it must cause.
struct TutorialBreak {
  const char* what;
  const char* find;
  const char* replace;
  const char* expected;  // part of a problem line; empty: no tutorial problem at all
};

// Used as an anchor: a replacement that starts with this same action keeps it and adds the new
// actions after it.
constexpr char kNextClient[] = "<Action Type=\"NextClient\" AllowNext=\"0\"/>";
// Swapped whole for an action naming another client, or removed in favour of the inserted pair's
// actions in the last case.
constexpr char kFirstClientSits[] =
    "<Action Type=\"ClientStateChanged\" Names=\"1\" State=\"2\" CheckCurrent=\"true\"/>";
constexpr char kTutorialProblem[] =
    "levels/tutorials/Level1.xml:0: tutorial names what its level lacks: ";

// The last case expects nothing: naming "1_2", the second client of a pair the tutorial inserts,
// and a pad that is a node of the scene must both be accepted.
const TutorialBreak kTutorialBreaks[] = {
    {"a client the level never names", kFirstClientSits,
     "<Action Type=\"ClientStateChanged\" Names=\"99\" State=\"2\" CheckCurrent=\"true\"/>",
     "hint 2 (Tutorial_L1_FirstClient) ClientStateChanged Names names 99, and no client of "
     "level 1 has that name"},
    {"a press on no client and no control", "Type=\"ControlPress\" Names=\"1\"",
     "Type=\"ControlPress\" Names=\"Till\"",
     "hint 5 (Tutorial_L1_Pay) ControlPress Names names Till, which is no client of level 1 and "
     "no node of its scenes"},
    {"a place the scene lacks", kNextClient,
     "<Action Type=\"NextClient\" AllowNext=\"0\"/>"
     "<Action Type=\"EnableLocation\" Name=\"DancePad7\" Enable=\"1\"/>",
     "hint 1 (Tutorial_L1_FirstClient) EnableLocation Name names DancePad7, and "
     "levels/setting1/Level.zscn has no such node"},
    {"an inserted client of a kind no configuration has", kNextClient,
     "<Action Type=\"NextClient\" AllowNext=\"0\"/><Action Type=\"InsertClientsQueue\">"
     "<ClientsQueue><Pair CI=\"Dancer\"><Client C=\"1\"/></Pair></ClientsQueue></Action>",
     "hint 1 (Tutorial_L1_FirstClient) InsertClientsQueue ClientsQueue names Dancer, a client "
     "kind no configuration has"},
    // The inserted pair's second client is "1_2", and a pad is a node of the scene.
    {"an inserted pair's second client and a pad", kFirstClientSits,
     "<Action Type=\"InsertClientsQueue\"><ClientsQueue><Pair CI=\"Jogger\"><Client C=\"1\"/>"
     "<Client C=\"2\"/></Pair></ClientsQueue></Action>"
     "<Action Type=\"ClientStateChanged\" Names=\"1_2\" State=\"2\" CheckCurrent=\"true\"/>"
     "<Action Type=\"LocationClick\" Names=\"DancePad2\"/>",
     ""},
};

// The map's tutorial presses the map's controls by name.
TEST(ContentCheckTutorials, MapPressesOnlyControlsTheMapHas) {
  // The Names list is split on ';'; only the misspelled entry "PlayButon" should be reported, and
  // under "its scene lacks" rather than the level wording.
  ContentCopy copy;
  ASSERT_TRUE(copy.edit("levels/tutorials/MapLevel1.xml", "Names=\"Level2;Level1;PlayButton;",
                        "Names=\"Level2;Level1;PlayButon;"));
  const auto& problems = copy.run().problems();
  const std::string expected =
      "levels/tutorials/MapLevel1.xml:0: tutorial names what its scene lacks: hint 1 "
      "(Map_Tutorial2) ControlPress Names names PlayButon, and scenes/MapScene.zscn has no such "
      "node";
  // The expected line fixes the hint number, its text key, the action and the scene the name was
  // looked up in.
  EXPECT_TRUE(hasLine(problems, expected)) << ::testing::PrintToString(problems);
}

// Every case edits Level1.xml through utf16Bytes and gets a fresh copy, so each break is checked
// on its own.
TEST(ContentCheckTutorials, ActionsNameOnlyWhatTheLevelHas) {
  for (const TutorialBreak& broken : kTutorialBreaks) {
    ContentCopy copy;
    ASSERT_TRUE(copy.edit("levels/tutorials/Level1.xml", utf16Bytes(broken.find),
                          utf16Bytes(broken.replace)))
        << broken.what;
    const auto& problems = copy.run().problems();
    // An empty expected text marks a case that must pass; the table never holds a null pointer
    // here.
    if (*broken.expected == '\0') {
      // Only the tutorial rule is asserted absent; other problems in the list do not fail this
      // case.
      EXPECT_FALSE(hasLine(problems, "tutorial names what its level lacks"))
          << broken.what << "\n"
          << ::testing::PrintToString(problems);
    } else {
      EXPECT_TRUE(hasLine(problems, std::string(kTutorialProblem) + broken.expected))
          << broken.what << "\n"
          << ::testing::PrintToString(problems);
    }
  }
}

// The tutorials of act 1's upgrades run over whatever day follows the shop: they are checked
// against setting 1's scenes and may name only the clients they insert themselves.
TEST(ContentCheckTutorials, UpgradeTutorialsNameOnlyWhatTheirClubHas) {
  // Stands where a level number would, e.g. "no client of " + kDay + " has that name", since these
  // tutorials run on no fixed level.
  constexpr char kDay[] = "the act-1 day it runs on (it names only the clients it inserts)";
  const struct {
    const char* what;
    const char* file;
    const char* find;
    const char* replace;
    // A std::string, as two expectations are built by joining text with kDay.
    std::string expected;
  } cases[] = {
      {"a pad the studio lacks", "DancePad1", "Type=\"ClientStateChanged\" Names=\"1\" State=\"4\"",
       "Type=\"LocationStateChanged\" Names=\"DancePad9\" State=\"2\"",
       "tutorial names what its level lacks: hint 3 (Tutorial_L1_StartDance) "
       "LocationStateChanged Names names DancePad9, and levels/setting1/Level.zscn has no such "
       "node"},
      // Every day's queue has a client "2", but which one it is depends on the day.
      {"a client of the day's own queue", "DancePad1", "Names=\"1\" State=\"2\"",
       "Names=\"2\" State=\"2\"",
       std::string("tutorial names what its level lacks: hint 2 (Tutorial_Up_TryPad) "
                   "ClientStateChanged Names names 2, and no client of ") +
           kDay + " has that name"},
      {"a guest of a kind no configuration has", "DancePad1", "CI=\"Newbie\"", "CI=\"Dancer\"",
       "tutorial names what its level lacks: hint 1 (Tutorial_Up_TryPad) InsertClientsQueue "
       "ClientsQueue names Dancer, a client kind no configuration has"},
      {"a press on a shelf the studio lacks", "TowelShelf2", "Names=\"TowelShelf\"",
       "Names=\"TowelShelf7\"",
       std::string("tutorial names what its level lacks: hint 1 (Tutorial_Up_TryShelf) "
                   "ControlPress Names names TowelShelf7, which is no client of ") +
           kDay + " and no node of its scenes"},
      {"a try-it hint that ends without the click it asks for", "Hero2",
       "Type=\"ControlPress\" Names=\"TowelShelf\"", "Type=\"Timed\" Time=\"3000\"",
       "click hint that does not end on its click: hint 1 (Tutorial_Up_TryRun) asks for a "
       "Location click"},
  };
  // The file field is only the tutorial's base name: "DancePad1" becomes
  // "levels/tutorials/DancePad1.xml".
  for (const auto& c : cases) {
    const std::string file = std::string("levels/tutorials/") + c.file + ".xml";
    ContentCopy copy;
    // The replacement swaps the action the hint ends on, so each case changes one hint's last
    // step.
    ASSERT_TRUE(copy.edit(file, utf16Bytes(c.find), utf16Bytes(c.replace))) << c.what;
    const auto& problems = copy.run().problems();
    EXPECT_TRUE(hasLine(problems, file + ":0: " + c.expected))
        << c.what << "\n"
        << ::testing::PrintToString(problems);
  }
}

// A plain hint window keeps its left part for the heroine: a hint with neither her nor a
// picture leaves that part an empty frame.
TEST(ContentCheckTutorials, AWindowWithoutTheHeroineOrAPictureIsCaught) {
  // The find text includes the "\r\n\t\t" between the two elements, so it only matches while the
  // file keeps those exact line endings and tabs.
  ContentCopy copy;
  ASSERT_TRUE(copy.edit("levels/tutorials/MapLevel1.xml",
                        "<VelnaPosition Value=\"294.000000;310.000000;2.000000\"/>\r\n\t\t<Text "
                        "Value=\"%Map_Tutorial2%\"/>",
                        "<Text Value=\"%Map_Tutorial2%\"/>"));
  // With the heroine's position gone from hint 1 and no picture of its own, its window's left part
  // has nothing to show.
  const auto& problems = copy.run().problems();
  const std::string file = "levels/tutorials/MapLevel1.xml:0: ";
  EXPECT_TRUE(hasLine(problems, file + "tutorial window with an empty picture area: hint 1 "
                                       "(Map_Tutorial2) shows neither a picture nor the heroine"))
      << ::testing::PrintToString(problems);
  // The first hint keeps her, and the level's hint with a picture needs none.
  for (const std::string& line : problems) {
    // Hint 0 still has its position, so it must not be reported as well.
    EXPECT_EQ(line.find("hint 0 (Map_Tutorial1) shows neither"), std::string::npos) << line;
    // No line may name Tutorial_L1_Hearts: a hint that shows a picture needs no heroine.
    EXPECT_EQ(line.find("Tutorial_L1_Hearts"), std::string::npos) << line;
  }
}

// The first shop's tutorial presses the shop's own controls and leaves them in view.
TEST(ContentCheckTutorials, ShopTutorialNamesAndLeavesInViewWhatTheShopHas) {
  const std::string file = "levels/tutorials/ShopLevel3.xml";
  const struct {
    const char* what;
    const char* find;
    const char* replace;
    // Text that must follow the file name and ":0: " in one problem line.
    const char* expected;
  } cases[] = {
      {"a list the shop lacks", "Name=\"ItemsList\"", "Name=\"ItemList\"",
       "tutorial names what its level lacks: hint 1 (Shop_Tutorial_Buy) ListItemPress Name "
       "names ItemList, and scenes/GameShopScene.zscn has no such node"},
      {"a button the shop lacks", "Names=\"ContinueButton\"", "Names=\"GoButton\"",
       "tutorial names what its level lacks: hint 2 (Shop_Tutorial_Continue) ControlPress Names "
       "names GoButton, which is no client of level 3 and no node of its scenes"},
      // A later position wins: the window moves over what its step asks for.
      {"a window over the list", "<Text Value=\"%Shop_Tutorial_Buy%\"/>",
       "<Text Value=\"%Shop_Tutorial_Buy%\"/><Position Value=\"200;560;0\"/>",
       "tutorial window covers what its step asks for: hint 1 (Shop_Tutorial_Buy) covers "
       "ItemsList"},
      {"a window over Play", "<Text Value=\"%Shop_Tutorial_Continue%\"/>",
       "<Text Value=\"%Shop_Tutorial_Continue%\"/><Position Value=\"560;560;0\"/>",
       "tutorial window covers what its step asks for: hint 2 (Shop_Tutorial_Continue) covers "
       "ContinueButton"},
  };
  // A fresh copy per case keeps one window position or renamed control from hiding or adding
  // another case's problem.
  for (const auto& c : cases) {
    ContentCopy copy;
    ASSERT_TRUE(copy.edit(file, utf16Bytes(c.find), utf16Bytes(c.replace))) << c.what;
    const auto& problems = copy.run().problems();
    EXPECT_TRUE(hasLine(problems, file + ":0: " + c.expected))
        << c.what << "\n"
        << ::testing::PrintToString(problems);
  }
}

}  // namespace content_checker_tutorials
}  // namespace plimova
