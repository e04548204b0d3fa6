// The running game with one active player, the game's classes registered and a plain first
// scene, for the cards, results and award scenes shown over it from fixture scene files.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/device/profiles/CDictionary.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/NodeState.h"
#include "game/program/GameClassRegistry.h"
#include "tests/support/ShellTestRig.h"

namespace plimova {
namespace testing {

inline int32_t nameOf(const char* text) {
  return yvo::NameRegistry::intern(yvo::String(text));
}

// A scene-file node: its type, name, extra properties, children and (empty) states.
inline std::string xmlNode(const std::string& type, const std::string& name,
                           const std::string& children = "",
                           const std::vector<std::string>& states = {},
                           const std::string& properties = "") {
  std::string text = "<SceneNode Type=\"" + type + "\"><Properties>";
  if (!name.empty()) text += "<string Name=\"Name\" Value=\"" + name + "\"/>";
  text += properties + "</Properties>";
  if (!states.empty()) {
    text += "<States>";
    for (const std::string& state : states) text += "<State Name=\"" + state + "\"></State>";
    text += "</States>";
  }
  return text + children + "</SceneNode>";
}

inline std::string textNode(const std::string& name, const std::vector<std::string>& states = {}) {
  return xmlNode("TextNode", name, "", states);
}

class CardSceneTest : public ShellTest {
 protected:
  CardSceneTest() {
    GApplication::resetDebugModeForTests();
    writeAsset("scenes/LogosScene.zscn", "<SceneNode Type=\"SceneNode\"/>");
  }
  ~CardSceneTest() override { GApplication::resetDebugModeForTests(); }

  void startWithPlayer() {
    ASSERT_TRUE(startWithGameClasses());
    player = addActivePlayer();
    ASSERT_NE(player, nullptr);
  }

  void setText(const char* key, const char16_t* text) {
    yvo::CEngineServices::getInstance()->getDictionary()->findOrInsert(key) = text;
  }

  yvo::SceneNode* top() const { return app_->getUiSceneManager()->getTopScene(); }

  // Writes the scene file and shows it over the top scene, keeping that one visible.
  template <typename Scene>
  Scene* show(const std::string& path, const std::string& text, int32_t settleFrames = 5) {
    writeAsset(path, text);
    yvo::SceneNode* shown = top()->showModalFromFile(
        yvo::WString(std::u16string(path.begin(), path.end()).c_str()), true);
    frames(settleFrames);
    return shown && shown->isKindOf(Scene::kTypeId) ? static_cast<Scene*>(shown) : nullptr;
  }

  // The control finished a click: the notification the scene's handler receives.
  static bool click(yvo::SceneNode* scene, yvo::BaseNode* control) {
    yvo::CEventNodeClickFinishedNotify event(control);
    return scene->onEvent(&event);
  }

  static int32_t stateOf(const yvo::BaseNode* node) {
    const yvo::NodeState* state = node ? node->getCurrentState() : nullptr;
    return state ? state->getNameId() : -1;
  }

  static yvo::BaseNode* child(const yvo::BaseNode* parent, const char* name) {
    return parent ? parent->findChildByName(nameOf(name), 1) : nullptr;
  }

  static void addStates(yvo::BaseNode* node, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      auto state = yvo::RefPointer<yvo::NodeState>::adopt(new yvo::NodeState(nameOf(name)));
      node->addState(state.get());
    }
  }

  yvo::CProfile* player = nullptr;
};

}  // namespace testing
}  // namespace plimova
