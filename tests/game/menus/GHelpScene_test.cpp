/*
 * Tests the help and credits scenes through the menu-scene rig. Each fixture builds its scene as
 * XML text, opens it over the running game, and drives it with clicks, key releases and frames.
 * The help tests follow the tab scene's active index as the previous and next buttons move it.
 * They also check that those buttons are visible and enabled only where they lead somewhere. For
 * both scenes, the back control, Esc and Enter must record the same navigation states on the scene
 * that leaves and on the scene below, and must bring the scene below back to the top.
 */
#include "game/menus/GHelpScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/TabSceneNode.h"
#include "game/menus/GCreditsScene.h"
#include "tests/support/MenuSceneTestRig.h"

namespace plimova {
namespace {

class GHelpSceneTest : public testing::MenuSceneTest {
 protected:
  // Builds a help scene with the given number of pages, adding one BaseNode and one ButtonNode per
  // page, so pages = 2 gives Tab1, Tab1Button, Tab2, Tab2Button in that order.
  static std::string helpScene(int32_t pages) {
    std::string tabs;
    for (int32_t i = 1; i <= pages; ++i) {
      tabs += node("BaseNode", "Tab" + std::to_string(i)) +
              node("ButtonNode", "Tab" + std::to_string(i) + "Button");
    }
    // TabsCount comes from the same pages value as the generated tabs, so the count and the
    // children agree, and ActiveTabIndex starts the scene on the first page.
    const std::string tabScene =
        "<SceneNode Type=\"TabSceneNode\"><Properties><string Name=\"Name\" Value=\"TabScene\"/>"
        "<int Name=\"ActiveTabIndex\" Value=\"0\"/><int Name=\"TabsCount\" Value=\"" +
        std::to_string(pages) + "\"/></Properties>" + tabs + "</SceneNode>";
    // The previous, next and back buttons sit beside the tab scene under the control named Scene,
    // which is where sceneChild looks for them.
    return "<SceneNode Type=\"GHelpScene\">" +
           node("ControlNode", "Scene",
                tabScene + node("ButtonNode", "ButtonPrev") + node("ButtonNode", "ButtonNext") +
                    node("ButtonNode", "BackButton")) +
           "</SceneNode>";
  }

  void SetUp() override { startWithPlayer(); }
  GHelpScene* openHelp(int32_t pages = 3) {
    // The opened scene is kept in help for the helpers below; the default of three pages gives
    // active indices 0 to 2.
    help = open<GHelpScene>("scenes/HelpScene.zscn", helpScene(pages));
    return help;
  }
  // A button counts as shown only when it is both visible and enabled, so a hidden but enabled
  // button fails, and so does a visible but disabled one.
  static bool shown(const yvo::ButtonNode* button) {
    return button->isVisible() && button->getEnabled();
  }
  // Finds the Scene control first and then the named node beneath it, so only names placed under
  // Scene by helpScene can be reached.
  yvo::BaseNode* sceneChild(const char* name) const {
    return help->findChildByName(nameOf("Scene"), 1)->findChildByName(nameOf(name), 1);
  }

  GHelpScene* help = nullptr;
};

TEST_F(GHelpSceneTest, PrevAndNextShowOnlyWhereTheyLead) {
  ASSERT_NE(openHelp(), nullptr);
  ASSERT_NE(help->getTabScene(), nullptr);
  EXPECT_EQ(help->getTabScene()->getActiveTabIndex(), 0);
  EXPECT_FALSE(shown(help->getButtonPrev()));

  // Clicks on Next and Prev are expected to report false, while the back control in
  // EveryWayOutLeavesAlike reports true.
  EXPECT_FALSE(click(help, help->getButtonNext()));
  EXPECT_EQ(help->getTabScene()->getActiveTabIndex(), 1);
  EXPECT_TRUE(shown(help->getButtonPrev()));
  EXPECT_TRUE(shown(help->getButtonNext()));

  EXPECT_FALSE(click(help, help->getButtonNext()));
  EXPECT_EQ(help->getTabScene()->getActiveTabIndex(), 2);
  // With three pages, index 2 is the last one, so Next is hidden once it is reached.
  EXPECT_FALSE(shown(help->getButtonNext()));
  // Next on the last page stays there.
  EXPECT_FALSE(click(help, help->getButtonNext()));
  EXPECT_EQ(help->getTabScene()->getActiveTabIndex(), 2);

  // Two Prev clicks from index 2 return to index 0, where Prev hides again and Next is shown.
  EXPECT_FALSE(click(help, help->getButtonPrev()));
  EXPECT_FALSE(click(help, help->getButtonPrev()));
  EXPECT_EQ(help->getTabScene()->getActiveTabIndex(), 0);
  EXPECT_FALSE(shown(help->getButtonPrev()));
  EXPECT_TRUE(shown(help->getButtonNext()));
}

TEST_F(GHelpSceneTest, ATabButtonToTheLastPageHidesNext) {
  ASSERT_NE(openHelp(), nullptr);
  // The page is moved to index 2 directly, without any button, and only then is the tab's own
  // button clicked, so the arrows must follow a tab-button click.
  ASSERT_TRUE(help->getTabScene()->setActiveTab(2, false));
  EXPECT_FALSE(click(help, sceneChild("TabScene")->findChildByName(nameOf("Tab3Button"), 1)));
  EXPECT_FALSE(shown(help->getButtonNext()));
  EXPECT_TRUE(shown(help->getButtonPrev()));
}

TEST_F(GHelpSceneTest, AOnePageHelpShowsNeither) {
  ASSERT_NE(openHelp(1), nullptr);
  // With a single page Next has nowhere to lead, so the click changes nothing and both arrows stay
  // hidden.
  EXPECT_FALSE(click(help, help->getButtonNext()));
  EXPECT_FALSE(shown(help->getButtonPrev()));
  EXPECT_FALSE(shown(help->getButtonNext()));
}

// The back control, Esc and Enter all return to the scene below the same way.
TEST_F(GHelpSceneTest, EveryWayOutLeavesAlike) {
  // Way 0 stands for clicking the back control; the other two values go to keyUp. Each pass opens
  // a fresh help scene over whatever is on top.
  for (const int32_t way : {0, 27, 13}) {
    yvo::SceneNode* below = top();
    ASSERT_NE(openHelp(), nullptr);
    // watch records the navigation states started on each scene, so the leaving and arriving
    // scenes can be checked after the exit.
    auto& leaving = watch(help);
    auto& arriving = watch(below);
    EXPECT_TRUE(way == 0 ? click(help, sceneChild("BackButton")) : keyUp(help, way));
    EXPECT_EQ(navigationStates(leaving), std::vector<std::string>{"NavBackFrom"}) << way;
    // Only the last state of the scene below is checked, because it may also have recorded states
    // when the help opened over it.
    EXPECT_EQ(navigationStates(arriving).back(), "NavBackToSlide") << way;
    // Three frames let the exit transition finish, so the scene below is on top again.
    frames(3);
    EXPECT_EQ(top(), below);
  }
}

TEST_F(GHelpSceneTest, OtherKeysAreLeftToOthers) {
  ASSERT_NE(openHelp(), nullptr);
  // keyUp reports false for a key the help scene does not handle.
  EXPECT_FALSE(keyUp(help, 'H'));
}

class GCreditsSceneTest : public testing::MenuSceneTest {
 protected:
  // The credits scene needs only a back button and a text node under Scene.
  static std::string creditsScene() {
    return "<SceneNode Type=\"GCreditsScene\">" +
           node("ControlNode", "Scene",
                node("ButtonNode", "BackButton") + node("TextNode", "Text")) +
           "</SceneNode>";
  }

  void SetUp() override { startWithPlayer(); }
};

TEST_F(GCreditsSceneTest, EveryWayOutLeavesAlike) {
  for (const int32_t way : {0, 27, 13}) {
    yvo::SceneNode* below = top();
    auto* credits = open<GCreditsScene>("scenes/CreditsScene.zscn", creditsScene());
    ASSERT_NE(credits, nullptr);
    auto& leaving = watch(credits);
    auto& arriving = watch(below);
    yvo::BaseNode* back =
        credits->findChildByName(nameOf("Scene"), 1)->findChildByName(nameOf("BackButton"), 1);
    EXPECT_TRUE(way == 0 ? click(credits, back) : keyUp(credits, way));
    EXPECT_EQ(navigationStates(leaving), std::vector<std::string>{"NavBackFrom"}) << way;
    EXPECT_EQ(navigationStates(arriving).back(), "NavBackToSlide") << way;
    frames(3);
    EXPECT_EQ(top(), below);
  }
}

TEST_F(GCreditsSceneTest, OtherControlsAndKeysAreLeftToOthers) {
  auto* credits = open<GCreditsScene>("scenes/CreditsScene.zscn", creditsScene());
  ASSERT_NE(credits, nullptr);
  EXPECT_FALSE(keyUp(credits, 'C'));
  // A click on the Scene control itself is not handled, and the credits stay on top.
  EXPECT_FALSE(click(credits, credits->findChildByName(nameOf("Scene"), 1)));
  EXPECT_EQ(top(), credits);
}

}  // namespace
}  // namespace plimova
