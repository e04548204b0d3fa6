#pragma once

#include <cstdint>

namespace yvo {

class CEvent;
class IEventTarget;

// What a node needs of the scene manager that shows it.
class ISceneManager {
 public:
  virtual ~ISceneManager() = default;

  // Whether what the manager draws, clipped groups included, is ordered by depth.
  virtual bool isDepthSorting() const = 0;
  // Queues the event for the receiver until the manager's next tick; the queue holds a
  // reference until delivery.
  virtual void postEvent(IEventTarget* receiver, int32_t mode, CEvent* event) = 0;
};

}  // namespace yvo
