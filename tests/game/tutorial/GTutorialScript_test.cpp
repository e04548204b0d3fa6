/*
 * Reads tutorial XML through GTutorialScript::read, by way of scriptOf or readerOver, and checks
 * the hints and forced items it builds. Elements are matched by exact name. Inside a Hint, single
 * values such as Text, Position and Image replace earlier ones, while Arrows and Actions append,
 * and each Action becomes an action kind through GTutorialAction::create from its Type text. A
 * self-closing Hint or Actions element is read as still open until the next matching end tag, and
 * a file cut short keeps whatever was read. Positions and rotations beyond the float range are
 * refused and counted into one warning line per file.
 */
#include "game/tutorial/GTutorialScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/tutorial/GTutorialClickActions.h"
#include "game/tutorial/GTutorialLevelActions.h"
#include "game/tutorial/GTutorialWaitActions.h"
#include "tests/game/tutorial/TutorialTestRig.h"

namespace plimova {
namespace {

using testing::scriptOf;
using testing::tutorialName;
using yvo::Vector3d;

// Copies a yvo::Array into a std::vector so that EXPECT_EQ can compare the lists and print them.
std::vector<int32_t> ids(const yvo::Array<int32_t>& list) {
  return std::vector<int32_t>(list.begin(), list.end());
}

// The children come in mixed order, and several of them repeat.
TEST(GTutorialScriptTest, HintChildrenComeInAnyOrderLaterValuesWinAndListsAppend) {
  auto script = scriptOf(
      "<?xml version=\"1.0\"?>\n<Tutorial>\n<Hint>\n"
      "  <Arrows><Arrow Position=\"1, 2\" Rotation=\"45\"/></Arrows>\n"
      "  <Text Value=\"first\"/>\n"
      "  <Actions><Action Type=\"Timed\" Time=\"10\"/></Actions>\n"
      "  <Position Value=\"5;6;7\"/>\n"
      "  <Text Value=\"second\"/>\n"
      "  <Arrows><Arrow Position=\"3 4\"/></Arrows>\n"
      "  <Image Value=\"Pad.png\"/>\n"
      "  <Position Value=\"100, 200\"/>\n"
      "  <Actions><Action Type=\"MouseClick\"/></Actions>\n"
      "</Hint>\n</Tutorial>\n");
  ASSERT_EQ(script->hints.size(), 1u);
  const GTutorialHint& hint = *script->hints[0];
  EXPECT_EQ(hint.text, yvo::WString(u"second"));
  // "5;6;7" is replaced whole by "100, 200", so z becomes 0, not 7.
  EXPECT_EQ(hint.position, Vector3d(100.0f, 200.0f, 0.0f));
  EXPECT_EQ(hint.image, yvo::String("Pad.png"));
  EXPECT_FALSE(hint.hasHeroinePosition);
  // The two Arrows elements add up to two arrows.
  ASSERT_EQ(hint.arrows.size(), 2u);
  EXPECT_EQ(hint.arrows[0].position, Vector3d(1.0f, 2.0f, 0.0f));
  EXPECT_EQ(hint.arrows[0].rotation, Vector3d(0.0f, 0.0f, 45.0f));
  EXPECT_EQ(hint.arrows[1].position, Vector3d(3.0f, 4.0f, 0.0f));
  // Without "Rotation" the arrow is not turned.
  EXPECT_EQ(hint.arrows[1].rotation, Vector3d(0.0f, 0.0f, 0.0f));
  // The two Actions elements append in file order: the Timed first, then the MouseClick.
  ASSERT_EQ(hint.actions.size(), 2u);
  EXPECT_NE(dynamic_cast<GTutorialActionTimed*>(hint.actions[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<GTutorialActionMouseClick*>(hint.actions[1].get()), nullptr);
}

// Each case reads 9;9;9 first, so a zero in the result shows that the later element replaced it.
TEST(GTutorialScriptTest, VectorsReadUpToThreeNumbersAndMissingOnesAreZero) {
  struct Case {
    const char* element;
    Vector3d expected;
  };
  const Case cases[] = {
      {"<Position Value=\"100, 200\"/>", Vector3d(100.0f, 200.0f, 0.0f)},
      {"<Position Value=\"-1.5;x2;3;4\"/>", Vector3d(-1.5f, 2.0f, 3.0f)},
      {"<Position/>", Vector3d(0.0f, 0.0f, 0.0f)},
      {"<Position Value=\"\"/>", Vector3d(0.0f, 0.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    auto script = scriptOf(std::string("<Tutorial><Hint><Position Value=\"9;9;9\"/>") + c.element +
                           "</Hint></Tutorial>");
    ASSERT_EQ(script->hints.size(), 1u);
    EXPECT_EQ(script->hints[0]->position, c.expected);
  }
}

// A VelnaPosition without a Value still sets the flag, with a zero position.
TEST(GTutorialScriptTest, AHeroinePositionMarksTheHint) {
  auto script = scriptOf(
      "<Tutorial><Hint><VelnaPosition Value=\"30, 40\"/></Hint>"
      "<Hint><VelnaPosition/></Hint><Hint/></Tutorial>");
  ASSERT_EQ(script->hints.size(), 3u);  // the self-closing third hint reads to the end
  EXPECT_TRUE(script->hints[0]->hasHeroinePosition);
  EXPECT_EQ(script->hints[0]->heroinePosition, Vector3d(30.0f, 40.0f, 0.0f));
  EXPECT_TRUE(script->hints[1]->hasHeroinePosition);
  EXPECT_EQ(script->hints[1]->heroinePosition, Vector3d(0.0f, 0.0f, 0.0f));
}

// The list splits at ';', trims spaces, tabs and line breaks, and drops empty names; no attribute
// gives an empty list.
TEST(GTutorialScriptTest, ForcedItemsAreTrimmedNamesWithoutEmptyOnes) {
  struct Case {
    const char* root;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {"<Tutorial ForcedItemsForClients=\" A; ;B \">", {tutorialName("A"), tutorialName("B")}},
      {"<Tutorial ForcedItemsForClients=\"\tWater\r\n\">", {tutorialName("Water")}},
      {"<Tutorial>", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    auto script = scriptOf(std::string(c.root) + "<Hint/></Tutorial>");
    EXPECT_EQ(ids(script->forcedItems), c.expected);
  }
}

// The first hint sits two elements deep yet is found, while the hint after </Tutorial> is not
// read.
TEST(GTutorialScriptTest, HintsAreFoundAnywhereBeforeTheTutorialEnds) {
  auto script = scriptOf(
      "<Tutorial><Group><Other><Hint><Text Value=\"deep\"/></Hint></Other></Group>"
      "<Hint><Text Value=\"top\"/></Hint></Tutorial>"
      "<Hint><Text Value=\"after\"/></Hint>");
  ASSERT_EQ(script->hints.size(), 2u);
  EXPECT_EQ(script->hints[0]->text, yvo::WString(u"deep"));
  EXPECT_EQ(script->hints[1]->text, yvo::WString(u"top"));
}

// Names must match in case: the lowercase hint is skipped whole, and in the next hint the
// lowercase text element is ignored.
TEST(GTutorialScriptTest, ElementNamesAreCaseSensitive) {
  auto script = scriptOf(
      "<Tutorial><hint><Text Value=\"lower\"/></hint>"
      "<Hint><text Value=\"x\"/><Actions><Action Type=\"timed\"/><action Type=\"Timed\"/>"
      "<Action type=\"Timed\"/><Action/><Action Type=\"Timed\"/></Actions></Hint></Tutorial>");
  ASSERT_EQ(script->hints.size(), 1u);
  EXPECT_TRUE(script->hints[0]->text.empty());
  // Only the last action names a kind exactly.
  EXPECT_EQ(script->hints[0]->actions.size(), 1u);
}

// The kinds are listed in the order their actions come out, which the checks at indices 15, 11 and
// 8 confirm.
TEST(GTutorialScriptTest, EveryKindIsMadeFromItsTypeText) {
  const char* const kinds[] = {
      "Timed",          "MouseClick",    "ControlPress",       "ListItemPress",
      "ClientClick",    "LocationClick", "ClientStateChanged", "LocationStateChanged",
      "TransferClient", "NextClient",    "EnableLocation",     "InsertClientsQueue",
      "PauseGenerate",  "SetRandom",     "GiveItem",           "ChargeLocation"};
  std::string actions;
  for (const char* kind : kinds) actions += std::string("<Action Type=\"") + kind + "\"></Action>";
  auto script = scriptOf("<Tutorial><Hint><Actions>" + actions + "</Actions></Hint></Tutorial>");
  ASSERT_EQ(script->hints.size(), 1u);
  const auto& made = script->hints[0]->actions;
  // One action per Type, sixteen in all.
  ASSERT_EQ(made.size(), 16u);
  EXPECT_NE(dynamic_cast<GTutorialActionChargeLocation*>(made[15].get()), nullptr);
  EXPECT_NE(dynamic_cast<GTutorialActionInsertClientsQueue*>(made[11].get()), nullptr);
  EXPECT_NE(dynamic_cast<GTutorialActionTransferClient*>(made[8].get()), nullptr);
  // An unknown Type makes no action.
  EXPECT_EQ(GTutorialAction::create(u"Bogus", nullptr), nullptr);
}

// The queue is nested inside its Action, yet reading it stops at that Action's end, so the Timed
// action after it and the Text after </Actions> are still read.
TEST(GTutorialScriptTest, InsertClientsQueueReadsItsQueueAndStopsAtItsOwnEnd) {
  auto script = scriptOf(
      "<Tutorial><Hint><Actions>"
      "<Action Type=\"InsertClientsQueue\" SkipCount=\"2\">"
      "<ClientsQueue><Client Name=\"Girl\"/><Client Name=\"Boy\"/></ClientsQueue>"
      "</Action>"
      "<Action Type=\"Timed\" Time=\"5\"/>"
      "</Actions><Text Value=\"after\"/></Hint></Tutorial>");
  ASSERT_EQ(script->hints.size(), 1u);
  const GTutorialHint& hint = *script->hints[0];
  ASSERT_EQ(hint.actions.size(), 2u);
  auto* insert = dynamic_cast<GTutorialActionInsertClientsQueue*>(hint.actions[0].get());
  ASSERT_NE(insert, nullptr);
  // This kind keeps its SkipCount, unlike SetRandom and PauseGenerate.
  EXPECT_EQ(insert->getSkipCount(), 2);
  ASSERT_EQ(insert->getClientsQueue().size(), 2u);
  EXPECT_EQ(insert->getClientsQueue()[0].client, tutorialName("Girl"));
  EXPECT_EQ(insert->getClientsQueue()[1].client, tutorialName("Boy"));
  EXPECT_NE(dynamic_cast<GTutorialActionTimed*>(hint.actions[1].get()), nullptr);
  EXPECT_EQ(hint.text, yvo::WString(u"after"));
}

// The files end in the middle of a Hint, an Actions, an Arrows and a ClientsQueue, and each one
// still yields the hint with its text.
TEST(GTutorialScriptTest, ACutFileKeepsWhatWasReadAtEveryLevel) {
  const char* const cuts[] = {
      "<Tutorial><Hint><Text Value=\"a\"/>",
      "<Tutorial><Hint><Text Value=\"a\"/><Actions><Action Type=\"Timed\"/>",
      "<Tutorial><Hint><Text Value=\"a\"/><Arrows><Arrow Position=\"1;1\"/>",
      ("<Tutorial><Hint><Text Value=\"a\"/><Actions><Action Type=\"InsertClientsQueue\">"
       "<ClientsQueue><Client Name=\"Girl\"/>"),
  };
  for (const char* cut : cuts) {
    SCOPED_TRACE(cut);
    auto script = scriptOf(cut);
    ASSERT_EQ(script->hints.size(), 1u);
    EXPECT_EQ(script->hints[0]->text, yvo::WString(u"a"));
  }
  // An action or an arrow read before the cut is kept.
  EXPECT_EQ(scriptOf("<Tutorial><Hint><Actions><Action Type=\"Timed\"/>")->hints[0]->actions.size(),
            1u);
  EXPECT_EQ(scriptOf("<Tutorial><Hint><Arrows><Arrow/>")->hints[0]->arrows.size(), 1u);
}

// The open <Actions/> passes over the Text and takes in the first </Hint> and the second <Hint>,
// so both actions land in one hint, whose text comes from the Text after the later </Actions>.
TEST(GTutorialScriptTest, ASelfClosingActionsElementReadsOnToTheNextActionsEnd) {
  // The content tools always write end tags; a self-closing one takes in what follows.
  auto script = scriptOf(
      "<Tutorial><Hint><Actions/><Text Value=\"skipped\"/>"
      "<Action Type=\"MouseClick\"/></Hint>"
      "<Hint><Actions><Action Type=\"Timed\"/></Actions><Text Value=\"read\"/></Hint>"
      "</Tutorial>");
  ASSERT_EQ(script->hints.size(), 1u);
  EXPECT_EQ(script->hints[0]->actions.size(), 2u);
  EXPECT_EQ(script->hints[0]->text, yvo::WString(u"read"));
}

// The first file gives two hints because <Hint/> stays open until the next </Hint>, which swallows
// the empty second Hint.
TEST(GTutorialScriptTest, ReadingAgainReplacesTheHintsAndTheForcedItems) {
  auto script = scriptOf(
      "<Tutorial ForcedItemsForClients=\"A\"><Hint/><Hint></Hint><Hint></Hint></Tutorial>");
  EXPECT_EQ(script->hints.size(), 2u);
  // Reading the same script again replaces both lists instead of appending to them.
  script->read(*testing::readerOver(
                   "<Tutorial ForcedItemsForClients=\"B;C\"><Hint><Text Value=\"x\"/></Hint>"
                   "</Tutorial>"),
               nullptr);
  ASSERT_EQ(script->hints.size(), 1u);
  EXPECT_EQ(script->hints[0]->text, yvo::WString(u"x"));
  EXPECT_EQ(ids(script->forcedItems), (std::vector<int32_t>{tutorialName("B"), tutorialName("C")}));
}

// A number too large for a float would place the window or an arrow at an infinity.
TEST(GTutorialScriptTest, PositionsAndRotationsThatAreNotFiniteAreRefusedWithOneWarning) {
  // refused is the count the warning must report; zero means nothing is printed.
  struct Case {
    const char* hint;
    Vector3d position;
    bool hasHeroine;
    Vector3d heroine;
    uint32_t arrows;
    int refused;
  };
  // kept is the 9;9;9 Position read first, so a refused element leaves it in place.
  const Vector3d kept(9.0f, 9.0f, 9.0f);
  // -1e39 and 1e39 exceed the float range and refuse the whole element, while -3e38 fits and 4e99
  // is a dropped fourth number. A refused second VelnaPosition keeps the first, and of four
  // arrows, the one with an infinite position and the one with an infinite rotation are dropped.
  const Case cases[] = {
      {"<Position Value=\"-1e39\"/>", kept, false, Vector3d(), 0, 1},
      {"<Position Value=\"10, 1e39\"/>", kept, false, Vector3d(), 0, 1},
      {"<Position Value=\"10;20;-3e38;4e99\"/>", Vector3d(10.0f, 20.0f, -3e38f), false, Vector3d(),
       0, 0},
      {"<VelnaPosition Value=\"1e40 5\"/>", kept, false, Vector3d(), 0, 1},
      {"<VelnaPosition Value=\"1 2\"/><VelnaPosition Value=\"1e40\"/>", kept, true,
       Vector3d(1.0f, 2.0f, 0.0f), 0, 1},
      {"<Arrows><Arrow Position=\"1 2\"/><Arrow Position=\"-1e39 2\"/>"
       "<Arrow Position=\"3 4\" Rotation=\"1e39\"/><Arrow Rotation=\"-90\"/></Arrows>",
       kept, false, Vector3d(), 2, 2},
      {"<Position Value=\"-1e39\"/><VelnaPosition Value=\"1e39\"/>"
       "<Arrows><Arrow Position=\"1e39\"/></Arrows>",
       kept, false, Vector3d(), 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint);
    auto script = yvo::RefPointer<GTutorialScript>::adopt(new GTutorialScript());
    ::testing::internal::CaptureStdout();
    // The trailing <Hint/> reads to the end, giving the second hint.
    script->read(*testing::readerOver(std::string("<Tutorial><Hint><Position Value=\"9;9;9\"/>") +
                                      c.hint + "</Hint><Hint/></Tutorial>"),
                 nullptr, yvo::String("levels/tutorials/Level7.xml"));
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(script->hints.size(), 2u);
    const GTutorialHint& hint = *script->hints[0];
    EXPECT_EQ(hint.position, c.position);
    EXPECT_EQ(hint.hasHeroinePosition, c.hasHeroine);
    EXPECT_EQ(hint.heroinePosition, c.heroine);
    EXPECT_EQ(hint.arrows.size(), c.arrows);
    for (const GTutorialArrow& arrow : hint.arrows) {
      EXPECT_TRUE(std::isfinite(arrow.position.x) && std::isfinite(arrow.rotation.z));
    }
    if (c.refused == 0) {
      EXPECT_EQ(out, "");
      continue;
    }
    // All refusals in the file make one line carrying their count, ending in CR LF.
    const std::string line =
        "WRN: Tutorial file \"levels/tutorials/Level7.xml\": " + std::to_string(c.refused) +
        " position(s) or rotation(s) that are not finite numbers refused\r\n";
    EXPECT_EQ(out, line);
  }
}

}  // namespace
}  // namespace plimova
