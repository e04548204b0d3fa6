/*
 * Registers the four mini-game scene classes with the given factory and returns true only if each
 * reports registered afterwards.
 */
#include "game/extras/MiniGameClasses.h"

#include "engine/scene/NodeFactory.h"
#include "game/extras/GMiniGameBallScene.h"
#include "game/extras/GMiniGameDanceScene.h"
#include "game/extras/GMiniGameDrinkScene.h"
#include "game/extras/GMiniGameRoulScene.h"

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
  // Each class is checked after its registration, and a failure does not stop the rest from being
  // registered.
  bool all = true;
  for (const NodeClass& entry : classes) {
    factory.registerNodeClass(entry.name(), entry.creator);
    all = factory.isNodeClassRegistered(entry.name()) && all;
  }
  return all;
}

}  // namespace plimova
