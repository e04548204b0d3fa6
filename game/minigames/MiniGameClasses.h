#pragma once

namespace yvo {
class NodeFactory;
}

namespace plimova {

// Makes the mini-game scenes creatable by their class names: GMiniGameBallScene,
// GMiniGameDanceScene, GMiniGameDrinkScene and GMiniGameRoulScene. A name the factory already
// knows keeps its creator. True when every one of them is registered afterwards.
bool registerMiniGameClasses(yvo::NodeFactory& factory);

}  // namespace plimova
