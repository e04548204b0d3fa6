/*
 * Registers the four mini-game scene classes with the node factory under their class names.
 * Success is judged afterwards, by asking the factory whether each name is known.
 */
#include "game/minigames/MiniGameClasses.h"

#include "engine/scene/NodeFactory.h"
#include "game/minigames/GMiniGameBallScene.h"
#include "game/minigames/GMiniGameDanceScene.h"
#include "game/minigames/GMiniGameDrinkScene.h"
#include "game/minigames/GMiniGameRoulScene.h"

namespace plimova {

bool registerMiniGameClasses(yvo::NodeFactory& factory) {
  struct NodeClass {
    const yvo::WString& (*name)();
    yvo::NodeCreator creator;
  };
  const NodeClass classes[] = {
      {&GMiniGameBallScene::className, &GMiniGameBallScene::create},
      {&GMiniGameDanceScene::className, &GMiniGameDanceScene::create},
      {&GMiniGameDrinkScene::className, &GMiniGameDrinkScene::create},
      {&GMiniGameRoulScene::className, &GMiniGameRoulScene::create},
  };
  // A name missing after registration clears the flag, but the loop still registers the remaining
  // classes.
  bool all = true;
  for (const NodeClass& entry : classes) {
    factory.registerNodeClass(entry.name(), entry.creator);
    all = factory.isNodeClassRegistered(entry.name()) && all;
  }
  return all;
}

}  // namespace plimova
