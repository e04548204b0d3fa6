#pragma once

#include <cstdint>

namespace yvo {

class BaseNode;
class CEvent;
class IEventTarget;
class SceneManager;
class TemplateCollectionNode;

// What a node needs of the scene manager that shows it.
class ISceneManager {
 public:
  virtual ~ISceneManager() = default;

  // Whether what the manager draws, clipped groups included, is ordered by depth.
  virtual bool isDepthSorting() const = 0;
  // Queues the event for the receiver until the manager's next tick; the queue holds a
  // reference until delivery.
  virtual void postEvent(IEventTarget* receiver, int32_t mode, CEvent* event) = 0;
  // The collection controls build their template content from; null when none is set.
  virtual TemplateCollectionNode* getTemplateCollection() const { return nullptr; }
  // Rebuilds root as a copy of the collection's template of that name: root is emptied
  // first, and stays empty for -1 or a name the collection lacks (false).
  virtual bool instantiateTemplate(int32_t templateName, BaseNode* root) {
    (void)templateName;
    (void)root;
    return false;
  }
  // The manager as the engine's scene manager, for the navigation of scenes; null for others.
  virtual SceneManager* asSceneManager() { return nullptr; }
};

}  // namespace yvo
