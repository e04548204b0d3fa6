#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/CEvent.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneNode.h"
#include "game/minigames/GMiniGameScene.h"
#include "tests/support/FakeFilesManager.h"
#include "tests/support/MiniGameFilesTesting.h"
#include "tests/support/SceneTesting.h"

namespace plimova {
namespace testing {

// The mini-game scenes read their tables through the global device, as the level does.
using XmlFilesManager = ConfigurationFilesManager;
using MiniGameDevice = ConfigurationDevice;

inline int32_t miniGameName(const char* name) {
  return yvo::NameRegistry::intern(yvo::String(name));
}

// A plain named node under parent, held by its parent only.
template <typename Node = yvo::BaseNode>
Node* addNamedNode(yvo::BaseNode* parent, const char* name,
                   const yvo::NodeCreationContext& context = yvo::NodeCreationContext()) {
  auto* node = new Node(context, parent, nullptr);
  node->setName(miniGameName(name));
  node->release();
  return node;
}

// The text as UTF-16LE with a byte-order mark, each byte widened.
inline std::string utf16Document(const std::string& text) {
  std::string bytes = "\xFF\xFE";
  for (char c : text) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// Loads one configuration from the text through a device of its own.
template <typename Game>
void loadMiniGameText(const char* path, const std::string& text) {
  MiniGameDevice device;
  device.files->put(path, text);
  Game::loadConfiguration();
}

// A scene manager showing a plain scene, over which a game is shown; the game leaves when the
// plain scene is on top again.
class MiniGameStage {
 public:
  explicit MiniGameStage(uint32_t seed = 7) {
    below = rig.scene("Below", 0);
    rig.manager->setScene(below);
    rig.run(20);
    yvo::CEngineServices::getInstance()->getRandom()->seed(seed);
  }

  // A game scene without states of its own, so its transitions end at once.
  template <typename Game>
  Game* makeGame() {
    return rig.scene<Game>("Game", 0);
  }

  // Lays the game over the plain scene and runs the schedulers for the time given.
  void show(GMiniGameScene* game, uint32_t run = 20) {
    rig.manager->pushScene(below, game, -1, -1, true);
    rig.run(run);
  }

  bool hasLeft(const GMiniGameScene* game) const { return rig.manager->getTopScene() != game; }

  // A left press reaching the game as the manager passes it: children first, then the scene.
  void press(GMiniGameScene* game) {
    auto event = yvo::RefPointer<yvo::CEventInputMouseLeftDown>::adopt(
        new yvo::CEventInputMouseLeftDown(1, 1));
    if (!game->sendToChildren(yvo::kDispatchChildrenThenSelf, event.get())) {
      game->onEvent(event.get());
    }
  }

  // A finished click of the node, as the scene hears it.
  bool clicked(GMiniGameScene* game, yvo::BaseNode* node) {
    auto event = yvo::RefPointer<yvo::CEventNodeClickFinishedNotify>::adopt(
        new yvo::CEventNodeClickFinishedNotify(node));
    return game->onEvent(event.get());
  }

  yvo::testing::SceneRig rig;
  yvo::SceneNode* below = nullptr;
};

}  // namespace testing
}  // namespace plimova
