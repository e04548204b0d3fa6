#pragma once

namespace yvo {
class NodeFactory;
}

namespace plimova {

// Registers the level's node classes by their class names, so that scene files and the level
// create them: "GGameLevelScene", "GObjectNode", "GCharacterNode" and "GLocationNode". False
// when a name was already taken (its first creator stays).
bool registerLevelNodeClasses(yvo::NodeFactory& factory);

}  // namespace plimova
