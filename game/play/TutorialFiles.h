#pragma once

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/String.h"

namespace yvo {
class BaseNode;
}

namespace plimova {

class GGameLevelScene;
class GTutorialController;

// A tutorial controller over the scene node, built with the UI's templates and the
// application's content, with the script of the file loaded for the level; null when the file
// does not exist.
yvo::RefPointer<GTutorialController> loadTutorialFile(yvo::BaseNode* scene, const yvo::String& path,
                                                      GGameLevelScene* level);

}  // namespace plimova
