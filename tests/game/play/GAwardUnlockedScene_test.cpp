/*
 * Tests the award pop-up: choosing an award by 0-based index sets the picture's state and the
 * description text, and out-of-range indexes change nothing. It also checks that the pop-up
 * handles its own arrival, that only BackButton closes it, and that missing or wrongly typed
 * children are skipped. Each test loads the scene from generated XML through CardSceneTest and
 * shows it over the current top scene.
 */
#include "game/play/GAwardUnlockedScene.h"

#include "engine/device/content/CContentManager.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "tests/support/CardSceneRig.h"

namespace plimova {
namespace award_popup_test {

using testing::nameOf;
using testing::xmlNode;

std::string popupText() {
  std::vector<std::string> pictures;
  // Seventeen picture states, Award_1 to Award_17, so the valid indexes are 0 to 16.
  for (int32_t n = 1; n <= 17; ++n) pictures.push_back("Award_" + std::to_string(n));
  return xmlNode(
      "GAwardUnlockedScene", "",
      xmlNode("ControlNode", "Scene",
              xmlNode("SpriteNode", "AwardPlace", "", pictures) + xmlNode("TextNode", "AwardDesc") +
                  xmlNode("ControlNode", "BackButton")));
}

class GAwardUnlockedSceneTest : public testing::CardSceneTest {
 protected:
  void SetUp() override { startWithPlayer(); }

  GAwardUnlockedScene* showPopup() {
    return show<GAwardUnlockedScene>("scenes/NewAwardScene.zscn", popupText());
  }
};

TEST_F(GAwardUnlockedSceneTest, ThePopupShowsTheAwardsPictureAndText) {
  GAwardUnlockedScene* popup = showPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->getAwardPlace(), nullptr);
  struct Case {
    int32_t index;
    const char* state;
    const char16_t* text;
  };
  // Index n selects state Award_(n+1) and the text key AwardAfter_(n+1); for example, index 4
  // gives Award_5.
  const Case cases[] = {{4, "Award_5", u"%AwardAfter_5%"},
                        {0, "Award_1", u"%AwardAfter_1%"},
                        {16, "Award_17", u"%AwardAfter_17%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    popup->setAward(c.index);
    EXPECT_EQ(stateOf(popup->getAwardPlace()), nameOf(c.state));
    EXPECT_EQ(popup->getAwardDesc()->getText(), c.text);
  }
}

TEST_F(GAwardUnlockedSceneTest, AnIndexOutsideTheRecordChangesNothing) {
  GAwardUnlockedScene* popup = showPopup();
  ASSERT_NE(popup, nullptr);
  popup->setAward(2);
  // After index 2, indexes -1, 17 and 1000 all leave Award_3 and its text in place.
  for (int32_t index : {-1, 17, 1000}) {
    popup->setAward(index);
    EXPECT_EQ(stateOf(popup->getAwardPlace()), nameOf("Award_3"));
    EXPECT_EQ(popup->getAwardDesc()->getText(), u"%AwardAfter_3%");
  }
}

TEST_F(GAwardUnlockedSceneTest, ArrivalIsHandledAndBackCloses) {
  yvo::SceneNode* below = top();
  GAwardUnlockedScene* popup = showPopup();
  ASSERT_NE(popup, nullptr);
  // A transition begin naming the pop-up as its target is handled. One naming the scene below is
  // not.
  yvo::CEventNodeSceneTransitionBegin arriving(nullptr, popup, true);
  EXPECT_TRUE(popup->onEvent(&arriving));
  yvo::CEventNodeSceneTransitionBegin other(nullptr, below, false);
  EXPECT_FALSE(popup->onEvent(&other));
  // A click on a node other than BackButton is not handled.
  EXPECT_FALSE(click(popup, popup->getAwardDesc()));
  EXPECT_TRUE(click(popup, child(child(popup, "Scene"), "BackButton")));
  frames(5);
  EXPECT_EQ(top(), below);
}

TEST_F(GAwardUnlockedSceneTest, MissingChildrenAreSkipped) {
  auto* popup = show<GAwardUnlockedScene>(
      "scenes/NewAwardScene.zscn",
      xmlNode("GAwardUnlockedScene", "",
              xmlNode("ControlNode", "Scene", xmlNode("TextNode", "AwardPlace"))));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->getAwardPlace(), nullptr);
  EXPECT_EQ(popup->getAwardDesc(), nullptr);
  popup->setAward(4);
}

// The play scene picks the award on the scene it loaded, before it shows it: the emblem's
// growing animation must still run once the pop-up is on screen, not stay at its first frame.
TEST_F(GAwardUnlockedSceneTest, AnAwardChosenBeforeThePopupIsShownStillAnimates) {
  const std::string grow =
      "<State Name=\"Award_5\"><Animator Type=\"KeyFrame\"><Properties>"
      "<vector3d Name=\"Scale\" Value=\"0.2;0.2;1\"/></Properties>"
      "<KeyFrame t=\"0\" Value0=\"0.2;0.2;1\"/><KeyFrame t=\"400\" i=\"2\" Value0=\"1.3;1.3;1\"/>"
      "<KeyFrame t=\"250\" i=\"0\" Value0=\"1;1;1\"/></Animator></State>";
  writeAsset("scenes/NewAwardScene.zscn",
             xmlNode("GAwardUnlockedScene", "",
                     xmlNode("ControlNode", "Scene",
                             "<SceneNode Type=\"SpriteNode\"><Properties>"
                             "<string Name=\"Name\" Value=\"AwardPlace\"/></Properties><States>" +
                                 grow + "</States></SceneNode>")));
  // Loaded directly rather than shown, so setAward runs on a scene that is not yet on screen.
  yvo::IContent* loaded = app_->getContentManager()->load(yvo::BaseNode::kContentType,
                                                          u"scenes/NewAwardScene.zscn", true);
  ASSERT_NE(loaded, nullptr);
  auto* popup = yvo::kind_cast<GAwardUnlockedScene>(static_cast<yvo::BaseNode*>(loaded));
  ASSERT_NE(popup, nullptr);
  popup->setAward(4);
  ASSERT_TRUE(top()->showModal(popup, true, nameOf("NavFrom"), nameOf("NavTo")));
  // The load's reference is dropped only after showModal. The test keeps using popup afterwards.
  loaded->release();
  ASSERT_NE(popup->getAwardPlace(), nullptr);
  frames(10);
  // After 10 frames the scale has left its first-frame 0.2, so the animation is running.
  EXPECT_GT(popup->getAwardPlace()->getScale().x, 0.25f);
  frames(50);
  EXPECT_EQ(stateOf(popup->getAwardPlace()), nameOf("Award_5"));
  // After 60 frames in all, the animation has settled at full size.
  EXPECT_FLOAT_EQ(popup->getAwardPlace()->getScale().x, 1.0f);
  EXPECT_FLOAT_EQ(popup->getAwardPlace()->getScale().y, 1.0f);
}

}  // namespace award_popup_test
}  // namespace plimova
