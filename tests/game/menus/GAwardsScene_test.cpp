/*
 * Checks the awards screen against a scene built from XML: one control per award with the states
 * Off, FirstOn and On, and an optional hint bubble whose states are OnAppear, OnDisappear and one
 * per award name. The fixture starts a player and keeps the app's achievements record, so each
 * test sets view states on the record before showing the scene. The tests trace how a view state
 * picks an award's state and is saved once to the profile, how hovering fills and places the hint,
 * and how back, escape and enter return to the menu below.
 */
#include "game/menus/GAwardsScene.h"

#include <filesystem>

#include "engine/device/core/CEventInput.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GAchievements.h"
#include "tests/support/CardSceneRig.h"

namespace plimova {
namespace awards_list_test {

using testing::nameOf;
using testing::xmlNode;

// Award names count from 1: index 0 is Achievement_1, matching the 1-based numbers in the hint
// text keys.
std::string awardName(int32_t index) {
  return "Achievement_" + std::to_string(index + 1);
}

// Without the hint the scene has no HintNode at all, which the last hover test relies on.
std::string awardsText(bool withHint = true) {
  std::string awards;
  std::vector<std::string> hintStates = {"OnAppear", "OnDisappear"};
  for (int32_t i = 0; i < GAwardsScene::kAwardCount; ++i) {
    awards += xmlNode("ControlNode", awardName(i), "", {"Off", "FirstOn", "On"});
    hintStates.push_back(awardName(i));
  }
  const std::string hint = withHint ? xmlNode("ControlNode", "HintNode",
                                              xmlNode("TextNode", "HintText", "", {},
                                                      "<stringw Name=\"Text\" Value=\"file\"/>"),
                                              hintStates)
                                    : "";
  // The hint text starts as file, so a test can tell when hovering leaves it unchanged.
  return xmlNode("GAwardsScene", "",
                 xmlNode("ControlNode", "Scene",
                         hint + xmlNode("ControlNode", "AchievementsNode", awards) +
                             xmlNode("ControlNode", "BackButton")));
}

class GAwardsSceneTest : public testing::CardSceneTest {
 protected:
  void SetUp() override {
    startWithPlayer();
    // The record must exist before any test sets view states on it.
    record = app_->getAchievements();
    ASSERT_NE(record, nullptr);
  }

  GAwardsScene* showAwards(bool withHint = true) {
    return show<GAwardsScene>("scenes/AwardsScene.zscn", awardsText(withHint));
  }

  yvo::BaseNode* award(GAwardsScene* scene, int32_t index) const {
    return child(scene->getAchievementsNode(), awardName(index).c_str());
  }

  // Sends a hover-in aimed at node and returns whether the scene consumed it.
  bool hover(GAwardsScene* scene, yvo::BaseNode* node) {
    yvo::CEventNodeHoverInNotify event(nullptr, node);
    return scene->onEvent(&event);
  }

  std::string profileFile() const { return userDataFolder() + "/profile.dat"; }

  GAchievements* record = nullptr;
};

// Winning award 0 gives it view state 1, shown as FirstOn and then raised to 2; award 5 at 2 shows
// On and award 1 at 0 shows Off. The profile file is removed first, so its existence afterwards
// shows a save took place.
TEST_F(GAwardsSceneTest, AnAwardWonInPlayShowsFirstOnOnceAndOnAfterwards) {
  ASSERT_TRUE(record->update(0, 1));
  ASSERT_EQ(record->getViewState(0), 1);
  record->setViewState(5, 2);
  std::filesystem::remove(profileFile());

  GAwardsScene* scene = showAwards();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(stateOf(award(scene, 0)), nameOf("FirstOn"));
  EXPECT_EQ(stateOf(award(scene, 5)), nameOf("On"));
  EXPECT_EQ(stateOf(award(scene, 1)), nameOf("Off"));
  EXPECT_EQ(record->getViewState(0), 2);
  // The change is stored once, with the record's view states.
  ASSERT_TRUE(std::filesystem::exists(profileFile()));
  EXPECT_EQ(player->getString("AchievementsViewState"), record->getViewStateText());
  scene->goBack(0);
  frames(5);

  // On the second visit nothing changes, so award 0 shows On and no profile is written.
  std::filesystem::remove(profileFile());
  scene = showAwards();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(stateOf(award(scene, 0)), nameOf("On"));
  EXPECT_FALSE(std::filesystem::exists(profileFile()));
}

TEST_F(GAwardsSceneTest, HoveringAnAwardExplainsIt) {
  record->setViewState(5, 2);
  GAwardsScene* scene = showAwards();
  ASSERT_NE(scene, nullptr);
  struct Case {
    int32_t index;
    const char16_t* text;
  };
  // The key follows the view state: unseen award 0 gives AwardBefore_1, award 5 at state 2 gives
  // AwardAfter_6.
  const Case cases[] = {{0, u"%AwardBefore_1%"}, {5, u"%AwardAfter_6%"}, {16, u"%AwardBefore_17%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // A hover-in is never consumed, even when it changes the hint.
    EXPECT_FALSE(hover(scene, award(scene, c.index)));
    EXPECT_EQ(scene->getHintText()->getText(), c.text);
    EXPECT_EQ(stateOf(scene->getHintNode()), nameOf("OnAppear"));
  }
  yvo::CEventNodeHoverOutNotify out(award(scene, 16), nullptr);
  // A hover-out is consumed and sends the bubble to OnDisappear.
  EXPECT_TRUE(scene->onEvent(&out));
  EXPECT_EQ(stateOf(scene->getHintNode()), nameOf("OnDisappear"));
}

TEST_F(GAwardsSceneTest, HoveringAnotherControlLeavesTheHintAlone) {
  GAwardsScene* scene = showAwards();
  ASSERT_NE(scene, nullptr);
  yvo::BaseNode* back = child(child(scene, "Scene"), "BackButton");
  EXPECT_FALSE(hover(scene, back));
  EXPECT_FALSE(hover(scene, scene->getAchievementsNode()));
  EXPECT_FALSE(hover(scene, nullptr));
  EXPECT_EQ(scene->getHintText()->getText(), u"file");
  // -1 means no state has been started on the hint.
  EXPECT_EQ(stateOf(scene->getHintNode()), -1);
}

TEST_F(GAwardsSceneTest, AnAwardWithoutAStateChangesNoTextButPlacesTheBubble) {
  GAwardsScene* scene = showAwards();
  ASSERT_NE(scene, nullptr);
  auto* extra = new yvo::ControlNode(yvo::NodeCreationContext(), scene->getAchievementsNode(),
                                     scene->getSceneManager());
  extra->setName(nameOf("Extra"));
  extra->release();
  // A control whose name is none of the hint's states still starts OnAppear but leaves the text as
  // file.
  EXPECT_FALSE(hover(scene, extra));
  EXPECT_EQ(scene->getHintText()->getText(), u"file");
  EXPECT_EQ(stateOf(scene->getHintNode()), nameOf("OnAppear"));
}

TEST_F(GAwardsSceneTest, WithoutTheHintNodeHoveringDoesNothing) {
  GAwardsScene* scene = showAwards(false);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->getHintNode(), nullptr);
  EXPECT_EQ(scene->getHintText(), nullptr);
  // Without a hint, hover-in is still not consumed and hover-out still is.
  EXPECT_FALSE(hover(scene, award(scene, 0)));
  yvo::CEventNodeHoverOutNotify out(award(scene, 0), nullptr);
  EXPECT_TRUE(scene->onEvent(&out));
}

TEST_F(GAwardsSceneTest, BackEscapeAndEnterReturnToTheMenuSliding) {
  struct Case {
    const char* what;
    int32_t key;  // 0: the back control
  };
  const Case cases[] = {{"back", 0}, {"escape", 27}, {"enter", 13}};
  // The menu below: its face shows the state it arrives with.
  writeAsset(
      "scenes/Menu.zscn",
      xmlNode("SceneNode", "Menu", xmlNode("ControlNode", "Face", "", {"NavBackToSlide", "Rest"})));
  // The menu under the awards scene; each case checks that leaving starts NavBackToSlide on its
  // face.
  yvo::SceneNode* below = top()->showModalFromFile(u"scenes/Menu.zscn", false);
  ASSERT_NE(below, nullptr);
  frames(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GAwardsScene* scene = showAwards();
    ASSERT_NE(scene, nullptr);
    yvo::CEventInputKeyUp other(u'a', 'A', false, false);
    // Another key and a click on an award are not consumed and leave the awards scene on top.
    EXPECT_FALSE(scene->OnKeyUp(&other));
    EXPECT_FALSE(click(scene, award(scene, 0)));
    EXPECT_EQ(top(), scene);
    if (c.key == 0) {
      EXPECT_TRUE(click(scene, child(child(scene, "Scene"), "BackButton")));
    } else {
      yvo::CEventInputKeyUp key(0, c.key, false, false);
      EXPECT_TRUE(scene->OnKeyUp(&key));
    }
    frames(5);
    EXPECT_EQ(top(), below);
    EXPECT_EQ(stateOf(child(below, "Face")), nameOf("NavBackToSlide"));
    // Setting the face back to Rest lets the next case see NavBackToSlide start afresh.
    child(below, "Face")->startState(nameOf("Rest"));
  }
}

}  // namespace awards_list_test
}  // namespace plimova
