#pragma once

namespace yvo {

class IScheduler;

// What a node needs of the scene it belongs to.
class ISceneNode {
 public:
  virtual ~ISceneNode() = default;

  // Runs the states, actions and timed callbacks of the scene's nodes; null while the
  // scene is not shown.
  virtual IScheduler* getScheduler() const = 0;
};

}  // namespace yvo
