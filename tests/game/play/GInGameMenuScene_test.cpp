/*
 * Tests how the in-game menu answers clicks and keys against a real stack of scenes. MenuStack
 * builds the main menu, map, loading, play and menu scenes from plain typed scenes, lets every
 * transition finish, and only then attaches recorders, so played() lists just the navigation
 * states started by the action under test. The options and help scenes are registered with the
 * fake content manager, which the menu asks for by path. Every scene gets a body whose navigation
 * states run for a set time, so transitions take time as they do with real files.
 */
#include "game/play/GInGameMenuScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/FakeContentManager.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace {

using yvo::SceneNode;
using yvo::testing::EventRecorder;
using yvo::testing::nameId;
using yvo::testing::statesOf;

// The event type recorded states are filtered by: the start of a node state.
constexpr int32_t kMenuStateBegin = yvo::CEventNodeStateBegin::kTypeId;

// A scene of a given type id, loadable by the fake content manager.
template <int32_t Id>
class MenuTypedScene : public SceneNode {
  // Each alias gets its own type id, so the tests tell scenes apart by getTypeId alone.
  YVO_TYPE(SceneNode, Id)

 public:
  explicit MenuTypedScene(const yvo::NodeCreationContext& context)
      : SceneNode(context, nullptr, nullptr) {}
};

using MainMenuScene = MenuTypedScene<1103>;
using MapScene = MenuTypedScene<1108>;
using LoadingScene = MenuTypedScene<1111>;
using PlayScene = MenuTypedScene<1114>;
using OptionsScene = MenuTypedScene<1106>;
using HelpScene = MenuTypedScene<1120>;

// The navigation states given to every scene body; None is not one of them.
const std::vector<const char*> kMenuSceneStates = {"NavTo",       "NavFrom", "NavBackTo",
                                                   "NavBackFrom", "NavTo2",  "NavBackFrom2"};

// The stack main menu, map, level loading, play scene and the menu on top, every transition
// over; options and help wait in the content manager. Every scene's states are watched.
class MenuStack {
 public:
  // The content manager learns the options and help paths first; the scenes are then stacked by
  // showModal, the menu last and with true where the others pass false.
  MenuStack() {
    yvo::NodeCreationContext context;
    context.init(&content, u"scenes/InGameMenuScene.zscn");
    options = content.add<OptionsScene>(u"scenes/OptionsScene.zscn");
    help = content.add<HelpScene>(u"scenes/HelpScene.zscn");
    giveStates(options);
    giveStates(help);
    mainMenu = keep(new MainMenuScene(context));
    map = keep(new MapScene(context));
    loading = keep(new LoadingScene(context));
    play = keep(new PlayScene(context));
    menu = keep(new GInGameMenuScene(context));
    EXPECT_TRUE(rig.manager->setScene(mainMenu));
    EXPECT_TRUE(mainMenu->showModal(map, false));
    EXPECT_TRUE(map->showModal(loading, false));
    EXPECT_TRUE(loading->showModal(play, false));
    EXPECT_TRUE(play->showModal(menu, true));
    settle();
    // Recorders attach only after settle, so the states played while building the stack are not
    // counted.
    for (SceneNode* scene : {static_cast<SceneNode*>(options), static_cast<SceneNode*>(help),
                             mainMenu, map, loading, play, static_cast<SceneNode*>(menu)}) {
      recorders.push_back(&rig.watch(scene));
      watched.push_back(scene);
    }
  }

  void settle() {
    rig.run(200);
    rig.manager->flushEvents(0);
  }

  // Only the clicked node's name reaches the menu, so a throwaway child named after the control
  // stands in for the button; returns whether the menu handled the click.
  bool click(const char* control) {
    auto* button = new yvo::BaseNode(yvo::NodeCreationContext(), menu, nullptr);
    button->setName(nameId(control));
    auto event = yvo::RefPointer<yvo::CEventNodeClickFinishedNotify>::adopt(
        new yvo::CEventNodeClickFinishedNotify(button));
    const bool handled = menu->onEvent(event.get());
    button->release();
    return handled;
  }

  // The navigation states the scene started since it was watched, as names.
  std::vector<std::string> played(const SceneNode* scene) const {
    std::vector<std::string> names;
    for (size_t i = 0; i < watched.size(); ++i) {
      if (watched[i] != scene) continue;
      for (int32_t id : statesOf(*recorders[i], kMenuStateBegin)) {
        const std::string name = yvo::NameRegistry::getName(id).c_str();
        // Focus and KillFocus are dropped; only navigation states are compared.
        if (name != "Focus" && name != "KillFocus") names.push_back(name);
      }
    }
    return names;
  }

  // Also records which paths were requested, read back in the options test.
  yvo::testing::FakeContentManager content;
  yvo::testing::SceneRig rig;
  // Adopted references that keep every built scene alive for the stack's lifetime.
  std::vector<yvo::RefPointer<SceneNode>> held;
  // Runs parallel to watched: recorders[i] watches watched[i].
  std::vector<EventRecorder*> recorders;
  std::vector<const SceneNode*> watched;
  OptionsScene* options = nullptr;
  HelpScene* help = nullptr;
  SceneNode* mainMenu = nullptr;
  SceneNode* map = nullptr;
  SceneNode* loading = nullptr;
  SceneNode* play = nullptr;
  GInGameMenuScene* menu = nullptr;

 private:
  // Gives a scene its timed states, then moves the creator's reference into held.
  template <typename Scene>
  Scene* keep(Scene* scene) {
    giveStates(scene);
    held.push_back(yvo::RefPointer<SceneNode>::adopt(scene));
    return scene;
  }

  // A body that plays every navigation state for 50 ms, as the scene files' animations do.
  static void giveStates(SceneNode* scene) {
    auto* body = new yvo::BaseNode(yvo::NodeCreationContext(), scene, nullptr);
    body->setName(nameId("Body"));
    body->release();
    for (const char* state : kMenuSceneStates) {
      yvo::testing::giveTimedState(body, nameId(state), 50);
    }
  }
};

TEST(GInGameMenuSceneTest, IsABaseSceneOfItsOwnKind) {
  MenuStack stack;
  GInGameMenuScene* menu = stack.menu;
  EXPECT_EQ(menu->getTypeId(), 1118);
  for (int32_t kind : {1118, 1100, 6, 5, 0}) EXPECT_TRUE(menu->isKindOf(kind)) << kind;
  EXPECT_FALSE(menu->isKindOf(1111));
  EXPECT_EQ(menu->getClassName(), yvo::WString(u"GInGameMenuScene"));
  EXPECT_EQ(menu->getTypeName(), yvo::WString(u"GInGameMenuScene"));
  // A clone keeps the menu's type id.
  auto copy = yvo::RefPointer<yvo::BaseNode>::adopt(menu->clone(nullptr, nullptr));
  EXPECT_EQ(copy->getTypeId(), 1118);
  EXPECT_EQ(stack.rig.manager->getTopScene(), menu);
}

TEST(GInGameMenuSceneTest, EveryControlMovesTheStackAsItsRowSays) {
  struct Case {
    const char* control;
    // The scene on top afterwards, and the states the menu and that scene started.
    int32_t topType;
    std::vector<std::string> menuStates;
    std::vector<std::string> topStates;
  };
  // Only Resume leaves with the menu's own NavBackFrom; every other control leaves the menu with
  // None, so without an animation, while the new top plays the state its row names, such as NavTo2
  // for options.
  const Case cases[] = {
      {"ResumeButton", 1114, {"NavBackFrom"}, {"NavBackTo"}},
      {"RestartButton", 1111, {"None"}, {"NavBackTo"}},
      {"OptionsButton", 1106, {"None"}, {"NavTo2"}},
      {"HelpButton", 1120, {"None"}, {"NavTo"}},
      {"MapButton", 1108, {"None"}, {"NavBackTo"}},
      {"ExitGameButton", 1103, {"None"}, {"NavBackTo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    MenuStack stack;
    ASSERT_EQ(stack.rig.manager->getTopScene(), stack.menu);
    EXPECT_TRUE(stack.click(c.control));
    SceneNode* top = stack.rig.manager->getTopScene();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getTypeId(), c.topType);
    // Once settled, no transition is left pending.
    stack.settle();
    EXPECT_EQ(stack.rig.manager->getTransitionCount(), 0u);
    EXPECT_EQ(stack.played(stack.menu), c.menuStates);
    EXPECT_EQ(stack.played(top), c.topStates);
  }
}

TEST(GInGameMenuSceneTest, EscResumesWithTheResumeButtonsAnimations) {
  MenuStack stack;
  // Key 13 is not handled; Esc (27) resumes as the Resume button does.
  EXPECT_FALSE(yvo::testing::sendKeyUp(stack.menu, 13));
  EXPECT_EQ(stack.rig.manager->getTopScene(), stack.menu);
  EXPECT_TRUE(yvo::testing::sendKeyUp(stack.menu, 27));
  EXPECT_EQ(stack.rig.manager->getTopScene(), stack.play);
  stack.settle();
  EXPECT_EQ(stack.played(stack.menu), std::vector<std::string>{"NavBackFrom"});
  EXPECT_EQ(stack.played(stack.play), std::vector<std::string>{"NavBackTo"});
}

TEST(GInGameMenuSceneTest, ExitClosesEverySceneAboveTheMainMenuInOneReturn) {
  MenuStack stack;
  EXPECT_TRUE(stack.click("ExitGameButton"));
  // Exit returns to the main menu in a single transition that marks all four scenes above it for
  // removal at once.
  EXPECT_EQ(stack.rig.manager->getTransitionCount(), 1u);
  for (SceneNode* scene :
       {stack.map, stack.loading, stack.play, static_cast<SceneNode*>(stack.menu)}) {
    EXPECT_TRUE(stack.rig.manager->isMarkedForRemoval(scene));
  }
  stack.settle();
  EXPECT_EQ(stack.rig.manager->getTopScene(), stack.mainMenu);
  // "None" names no state of the file: the menu leaves without an animation.
  EXPECT_EQ(stack.played(stack.menu), std::vector<std::string>{"None"});
}

TEST(GInGameMenuSceneTest, OptionsAndHelpOpenOverTheMenuWhichStaysVisible) {
  for (const char* control : {"OptionsButton", "HelpButton"}) {
    SCOPED_TRACE(control);
    MenuStack stack;
    EXPECT_TRUE(stack.click(control));
    stack.settle();
    SceneNode* top = stack.rig.manager->getTopScene();
    ASSERT_TRUE(top == stack.options || top == stack.help);
    EXPECT_EQ(top->getSceneBelow(), stack.menu);
    EXPECT_TRUE(stack.menu->isVisible());
    EXPECT_FALSE(stack.rig.manager->isMarkedForRemoval(stack.menu));
  }
  MenuStack stack;
  stack.click("OptionsButton");
  // Opening options requests just its own path from the content manager.
  EXPECT_EQ(stack.content.requestedPaths(), std::vector<std::string>{"scenes/OptionsScene.zscn"});
}

TEST(GInGameMenuSceneTest, AnyOtherControlOrKeyIsLeftToOthers) {
  MenuStack stack;
  // An unknown control name or key returns false and leaves the stack and its transitions as they
  // were.
  EXPECT_FALSE(stack.click("SomethingElse"));
  EXPECT_FALSE(yvo::testing::sendKeyUp(stack.menu, 'E'));
  EXPECT_EQ(stack.rig.manager->getTopScene(), stack.menu);
  EXPECT_EQ(stack.rig.manager->getTransitionCount(), 0u);
}

}  // namespace
}  // namespace plimova
