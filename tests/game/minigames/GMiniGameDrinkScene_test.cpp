/*
 * Checks the drink mini game, where the player steps through a shuffled order of worths with two
 * buttons and confirms with the third. The fixture builds three faces, three buttons and rows of
 * cups and money items. startWithOrder reseeds the engine generator until start draws the wanted
 * order. Each step shows the cup at the current index, as many money items as its worth, and a
 * face chosen by that worth.
 */
#include "game/minigames/GMiniGameDrinkScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/game/minigames/MiniGameTestRig.h"

namespace plimova {
namespace {

using testing::addNamedNode;
using testing::MiniGameStage;

// The drink scene with its faces, buttons, cups and money items.
class DrinkFixture {
 public:
  // In these tests the option count is the smaller of cupCount and moneyCount: (3, 5) gives 3,
  // while (0, 3) and (2, 0) give 0.
  DrinkFixture(int32_t cupCount, int32_t moneyCount, uint32_t seed = 7) : stage(seed) {
    game = stage.makeGame<GMiniGameDrinkScene>();
    yvo::BaseNode* scene = addNamedNode(game, "Scene");
    yvo::BaseNode* face = addNamedNode(scene, "Face");
    for (const char* name : {"f1", "f2", "f3"}) faces.push_back(addNamedNode(face, name));
    yvo::BaseNode* buttonRow = addNamedNode(scene, "Buttons");
    for (const char* name : {"Button1", "Button2", "Button3"}) {
      buttons.push_back(addNamedNode(buttonRow, name));
    }
    yvo::BaseNode* cupRow = addNamedNode(scene, "Cup");
    for (int32_t i = 0; i < cupCount; ++i) cups.push_back(addNamedNode(cupRow, "c"));
    yvo::BaseNode* moneyRow = addNamedNode(scene, "Money");
    for (int32_t i = 0; i < moneyCount; ++i) money.push_back(addNamedNode(moneyRow, "m"));
    game->OnLoaded();
    stage.show(game);
  }

  // "f1", "f2" or "f3" for the one visible face; "?" otherwise.
  std::string visibleFace() const {
    std::string shown;
    for (size_t i = 0; i < faces.size(); ++i) {
      if (faces[i]->isVisible()) shown += "f" + std::to_string(i + 1);
    }
    // Exactly one visible face gives a two-letter name. None or several gets a leading "?", such
    // as "?" or "?f1f3", so the comparison fails.
    return shown.size() == 2 ? shown : "?" + shown;
  }
  std::vector<bool> visible(const std::vector<yvo::BaseNode*>& nodes) const {
    std::vector<bool> flags;
    for (const yvo::BaseNode* node : nodes) flags.push_back(node->isVisible());
    return flags;
  }
  // Buttons are numbered from 1 as in their names. Every button click must be handled, even when
  // there are no options.
  void click(int32_t button) { EXPECT_TRUE(stage.clicked(game, buttons[button - 1])); }

  // Seeds until the order is the one wanted; false when none of the seeds tried gives it.
  bool startWithOrder(const std::vector<int32_t>& order) {
    // Tries seeds 1 to 499, restarting the game with each one, and leaves the game started on the
    // first matching order.
    for (uint32_t seed = 1; seed < 500; ++seed) {
      yvo::CEngineServices::getInstance()->getRandom()->seed(seed);
      game->start(GMiniGameStartParams{0, nullptr});
      std::vector<int32_t> got;
      for (int32_t value : game->getOptionValues()) got.push_back(value);
      if (got == order) return true;
    }
    return false;
  }

  MiniGameStage stage;
  GMiniGameDrinkScene* game = nullptr;
  std::vector<yvo::BaseNode*> faces;
  std::vector<yvo::BaseNode*> buttons;
  std::vector<yvo::BaseNode*> cups;
  std::vector<yvo::BaseNode*> money;
};

TEST(GMiniGameDrinkSceneTest, Kind) {
  DrinkFixture fixture(1, 1);
  EXPECT_EQ(fixture.game->getTypeId(), 1145);
  for (int32_t kind : {1145, 1142, 6, 5, 0}) EXPECT_TRUE(fixture.game->isKindOf(kind));
  EXPECT_EQ(fixture.game->getClassName(), yvo::WString(u"GMiniGameDrinkScene"));
}

TEST(GMiniGameDrinkSceneTest, ThreeCupsAndFiveItemsGiveThreeOptions) {
  DrinkFixture fixture(3, 5);
  // Item 3 is hidden before start. At worth 3 only the first three items are set, and items 3 and
  // 4, past the option count, keep whatever visibility they had.
  fixture.money[3]->setVisible(false);
  EXPECT_EQ(fixture.game->getOptionCount(), 3);
  // Order {3, 1, 2} opens on index 1, which has worth 1. Two Button2 clicks move to index 2, then
  // wrap to index 0, worth 3.
  ASSERT_TRUE(fixture.startWithOrder({3, 1, 2}));
  fixture.click(2);
  fixture.click(2);  // worth 3
  EXPECT_EQ(fixture.visible(fixture.money), std::vector<bool>({true, true, true, false, true}));
}

TEST(GMiniGameDrinkSceneTest, StepsThroughTheOrderAndShowsTheWorth) {
  DrinkFixture fixture(3, 3);
  ASSERT_TRUE(fixture.startWithOrder({3, 1, 2}));
  struct Step {
    int32_t button;
    int32_t current;
    const char* face;
    std::vector<bool> cups;
    std::vector<bool> money;
  };
  // Button2 moves to the next index and Button1 to the previous, both wrapping over three options.
  // From 1, next gives 2 and then 0; from 0, previous gives 2. Worth 1 shows f1, and worths 2 and
  // 3 show f2.
  const Step steps[] = {
      {0, 1, "f1", {false, true, false}, {true, false, false}},
      {2, 2, "f2", {false, false, true}, {true, true, false}},
      {2, 0, "f2", {true, false, false}, {true, true, true}},
      {1, 2, "f2", {false, false, true}, {true, true, false}},
      {1, 1, "f1", {false, true, false}, {true, false, false}},
      {1, 0, "f2", {true, false, false}, {true, true, true}},
      {1, 2, "f2", {false, false, true}, {true, true, false}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.current);
    if (step.button) fixture.click(step.button);
    EXPECT_EQ(fixture.game->getCurrent(), step.current);
    EXPECT_EQ(fixture.visibleFace(), step.face);
    EXPECT_EQ(fixture.visible(fixture.cups), step.cups);
    EXPECT_EQ(fixture.visible(fixture.money), step.money);
  }
}

TEST(GMiniGameDrinkSceneTest, FacesByWorth) {
  DrinkFixture fixture(6, 6);
  fixture.game->start(GMiniGameStartParams{0, nullptr});
  std::vector<std::string> faces(7);
  for (int32_t i = 0; i < 6; ++i) {
    // Records the face under the worth at the current index, then Button2 moves on, so the six
    // clicks visit each worth once. Entry 0 stays empty because no worth is 0.
    faces[static_cast<size_t>(fixture.game->getOptionValues()[fixture.game->getCurrent()])] =
        fixture.visibleFace();
    fixture.click(2);
  }
  EXPECT_EQ(faces, std::vector<std::string>({"", "f1", "f2", "f2", "f2", "f3", "f2"}));
}

TEST(GMiniGameDrinkSceneTest, EveryWorthOccursOnceAndTheGameOpensOnWorthOne) {
  DrinkFixture fixture(5, 5);
  // For each of 40 seeds, the order must be a permutation of 1 to 5 and the current index must
  // point at worth 1.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    yvo::CEngineServices::getInstance()->getRandom()->seed(seed);
    fixture.game->start(GMiniGameStartParams{0, nullptr});
    std::vector<int32_t> order;
    for (int32_t value : fixture.game->getOptionValues()) order.push_back(value);
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[static_cast<size_t>(fixture.game->getCurrent())], 1);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, std::vector<int32_t>({1, 2, 3, 4, 5}));
  }
}

TEST(GMiniGameDrinkSceneTest, SecondStartOpensOnWorthOneOfAFreshOrder) {
  DrinkFixture fixture(4, 4);
  fixture.game->start(GMiniGameStartParams{0, nullptr});
  fixture.click(2);
  // A second start draws a new order and resets the view to worth 1, with face f1 and a single
  // visible cup.
  fixture.game->start(GMiniGameStartParams{0, nullptr});
  EXPECT_EQ(fixture.game->getOptionValues().size(), 4u);
  EXPECT_EQ(fixture.game->getOptionValues()[fixture.game->getCurrent()], 1);
  EXPECT_EQ(fixture.visibleFace(), "f1");
  const std::vector<bool> cups = fixture.visible(fixture.cups);
  EXPECT_EQ(std::count(cups.begin(), cups.end(), true), 1);
}

TEST(GMiniGameDrinkSceneTest, ConfirmSetsTheResultHidesTheCupAndLeaves) {
  DrinkFixture fixture(3, 3);
  ASSERT_TRUE(fixture.startWithOrder({3, 1, 2}));
  fixture.click(2);
  EXPECT_FALSE(fixture.stage.hasLeft(fixture.game));
  // Button3 confirms the current option, here index 2 with worth 2. Won becomes 1, the chosen
  // value is that worth, its cup is hidden and the game leaves.
  fixture.click(3);
  EXPECT_EQ(fixture.game->getWon(), 1);
  EXPECT_EQ(fixture.game->getChosenValue(), 2);
  EXPECT_FALSE(fixture.cups[2]->isVisible());
  EXPECT_TRUE(fixture.stage.hasLeft(fixture.game));
}

TEST(GMiniGameDrinkSceneTest, OtherNodesAreNotHandled) {
  DrinkFixture fixture(3, 3);
  fixture.game->start(GMiniGameStartParams{0, nullptr});
  // A cup is not one of the buttons, so the click is reported as unhandled.
  EXPECT_FALSE(fixture.stage.clicked(fixture.game, fixture.cups[0]));
  EXPECT_EQ(fixture.game->getWon(), 0);
}

TEST(GMiniGameDrinkSceneTest, WithoutOptionsTheViewAndButtonsDoNothing) {
  for (int32_t cups : {0, 2}) {
    SCOPED_TRACE(cups);
    // Zero cups with three items, or two cups with no items, both give no options. Face f2 is
    // hidden first, so any view update would show up.
    DrinkFixture fixture(cups, cups == 0 ? 3 : 0);
    fixture.faces[1]->setVisible(false);
    fixture.game->start(GMiniGameStartParams{0, nullptr});
    EXPECT_EQ(fixture.game->getOptionCount(), 0);
    for (int32_t button : {1, 2, 3}) fixture.click(button);
    EXPECT_EQ(fixture.game->getCurrent(), 0);
    EXPECT_EQ(fixture.game->getWon(), 0);
    EXPECT_FALSE(fixture.stage.hasLeft(fixture.game));
    EXPECT_FALSE(fixture.faces[1]->isVisible());
  }
}

}  // namespace
}  // namespace plimova
