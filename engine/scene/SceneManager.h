#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/foundation/Array.h"
#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/WString.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/ISceneManager.h"

namespace yvo {

class CScheduler;
class MessageBoxNode;
class SceneNode;

// One party of a screen change that still has to finish its state. Holds no references.
struct SceneTransition {
  SceneNode* fromScene = nullptr;
  int32_t fromState = -1;
  SceneNode* toScene = nullptr;
  int32_t toState = -1;
  bool keepFromScene = true;
  bool keepFromSceneVisible = false;
};

// A node event waiting in a scene manager's queue; the event is held, the receiver is not:
// a receiver that goes away takes its entries out (SceneManager::dropQueuedEvents).
struct QueuedNodeEvent {
  IEventTarget* receiver = nullptr;
  int32_t mode = 0;
  RefPointer<CEvent> event;
};

// Shows screens. Its children are scenes; a change of screens is a transition that lasts
// until the scenes involved have played their named states. It also delivers the events
// nodes post to each other on its scheduler's tick, routes input to the top scene only,
// draws its scenes by depth and holds the template collection controls build from.
class SceneManager : public BaseNode, public ISceneManager, public ITimedCallback {
  YVO_TYPE(BaseNode, 22)

 public:
  static constexpr uint32_t kCategoryMask = 0x2C;

  SceneManager(const NodeCreationContext& context, BaseNode* parent, ISceneManager* sceneManager);
  // Queued events are dropped undelivered; scenes, schedulers and the collection released.
  ~SceneManager() override;

  // Takes every entry for the receiver out of every manager's queue, undelivered. A receiver
  // calls it as it goes away, and only when it has entries queued.
  static void dropQueuedEvents(IEventTarget* receiver);

  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;

  // Inside another tree the manager is one entry at its own depth.
  void collectRenderables(RenderList& list) override;
  // Draws every scene's entries, sorted by depth when asked, between batcher flushes.
  void draw(IVideoDriver* driver, const Rect* clip = nullptr) override;
  // Ends the transition party whose state completed; never consumes the event.
  bool OnStateComplete(CEventNodeStateComplete* event) override;

  // Input reaches the top scene only, once its transition has ended.
  bool sendToChildren(int32_t mode, CEvent* event) override;
  // Without a parent that takes the event, a climbing event ends here as handled.
  bool sendToParent(int32_t mode, CEvent* event) override;

  // The manager has no properties of its own.
  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;

  // The flush of the event queue, on every tick of the manager's scheduler.
  bool OnUpdate(uint32_t elapsed) override;

  // ISceneManager.
  bool isDepthSorting() const override { return sortByDepth_; }
  void postEvent(IEventTarget* receiver, int32_t mode, CEvent* event) override;
  TemplateCollectionNode* getTemplateCollection() const override;
  bool instantiateTemplate(int32_t templateName, BaseNode* root) override;
  SceneManager* asSceneManager() override { return this; }

  // Replaces every scene by this one (null: none). State -1 stands for "NavTo".
  bool setScene(SceneNode* scene, int32_t state = -1);
  // Lays the scene over the one below (which may be null).
  bool pushScene(SceneNode* below, SceneNode* scene, int32_t belowState, int32_t sceneState,
                 bool keepBelowVisible);
  // Goes back from a scene to one in its chain below it.
  bool popToScene(SceneNode* from, SceneNode* target, int32_t fromState = -1, int32_t toState = -1);
  // A box from the named template, centred on and laid over the owner; the manager's tree
  // holds it. Null when refused.
  MessageBoxNode* showMessageBox(SceneNode* owner, int32_t templateName,
                                 const Array<WString>& buttonTexts, const WString& title,
                                 const WString& body);

  void setTemplateCollection(TemplateCollectionNode* collection);
  void setScheduler(CScheduler* scheduler);
  CScheduler* getScheduler() const { return scheduler_; }
  void setSortByDepth(bool sortByDepth) { sortByDepth_ = sortByDepth; }
  bool getSortByDepth() const { return sortByDepth_; }
  SceneNode* getTopScene() const { return topScene_; }

  // Delivers the queue, then detaches the scenes marked for removal.
  bool flushEvents(uint32_t elapsed);
  uint32_t getQueuedEventCount() const { return static_cast<uint32_t>(eventQueue_.size()); }

  bool isInTransition(const SceneNode* scene) const;
  // A copy of the first record naming the scene, or the empty record.
  SceneTransition findTransition(const SceneNode* scene) const;
  void removeTransition(const SceneNode* scene);
  uint32_t getTransitionCount() const { return transitions_.size(); }

  void attachSceneScheduler(SceneNode* scene);
  void releaseSceneScheduler(SceneNode* scene);
  // The scheduler created for the scene, or null.
  CScheduler* findSceneScheduler(const SceneNode* scene) const;
  // The scheduler made for the scene attached last, while the manager still holds it.
  CScheduler* getCurrentSceneScheduler() const { return findSceneScheduler(lastAttached_); }
  void markSceneForRemoval(BaseNode* scene);
  bool isMarkedForRemoval(const BaseNode* scene) const;
  void destroyRemovedScenes();

 private:
  struct SceneSchedulerEntry {
    SceneNode* scene;
    CScheduler* scheduler;  // one reference held
  };

  // Links an attached scene into the manager and tells it so.
  void activateScene(SceneNode* scene);
  // A scene being shown again is no longer to be detached.
  void unmarkForRemoval(const BaseNode* scene);
  // Whether the scene is reached by following the below-links from start (start included).
  bool chainHolds(const SceneNode* start, const SceneNode* scene) const;
  static void sendOwnThenUp(SceneNode* scene, CEvent* event);
  // The managers alive now, where a dying receiver looks for its entries.
  static Array<SceneManager*>& liveManagers();
  // Moves this queue's entries for the receiver into dropped (all of them when null).
  void takeEntries(const IEventTarget* receiver, std::vector<RefPointer<CEvent>>& dropped);

  RefPointer<TemplateCollectionNode> templateCollection_;
  CScheduler* scheduler_ = nullptr;
  Array<SceneSchedulerEntry> sceneSchedulers_;
  SceneNode* topScene_ = nullptr;
  const SceneNode* lastAttached_ = nullptr;  // compared only, never followed
  Array<SceneTransition> transitions_;
  bool sortByDepth_ = false;
  RenderList renderList_;
  Array<RefPointer<BaseNode>> removedScenes_;
  std::deque<QueuedNodeEvent> eventQueue_;
  bool isFlushing_ = false;
};

}  // namespace yvo
