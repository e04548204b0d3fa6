/*
 * Keeps a stack of scenes as its children and moves between them: setScene replaces them all,
 * pushScene puts one above another, popToScene returns to a scene lower in the chain and
 * showMessageBox pushes a box built from a template. Each starts states on the scenes and stores
 * transition records, which OnStateComplete consumes as scenes finish the recorded states, then
 * ends, hides or removes scenes. Every scene gets its own scheduler registered on the device.
 * Posted node events wait in a queue that OnUpdate drains, after which marked scenes leave the
 * tree.
 */
#include "engine/scene/SceneManager.h"

#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CEventSystem.h"
#include "engine/device/core/CMouseCursor.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/foundation/CScheduler.h"
#include "engine/scene/CEvent.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/IVideoDriver.h"
#include "engine/widgets/MessageBoxNode.h"

namespace yvo {

namespace {

// Device priority of every per-scene scheduler registered by attachSceneScheduler.
constexpr int32_t kSceneSchedulerPriority = 1000;

// True only for a non-null node of the message box kind; popToScene skips the transition events
// and the target's state for such a leaving scene.
bool isMessageBox(const BaseNode* node) {
  return node && node->isKindOf(MessageBoxNode::kTypeId);
}

}  // namespace

SceneManager::SceneManager(const NodeCreationContext& context, BaseNode* parent,
                           ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager), ITimedCallback(0) {
  setCategoryMask(getCategoryMask() | kCategoryMask);
  // Joining the process-wide list lets dropQueuedEvents reach this manager's queue; the destructor
  // takes it out again.
  liveManagers().append(this);
}

SceneManager::~SceneManager() {
  // Every queued entry, for any receiver, leaves the queue before the children are destroyed; the
  // events are released at the clear below.
  std::vector<RefPointer<CEvent>> dropped;
  takeEntries(nullptr, dropped);
  dropped.clear();
  destroyChildren();
  destroyRemovedScenes();
  templateCollection_ = RefPointer<TemplateCollectionNode>();
  // Each scene scheduler is both unregistered from the device and released, matching what
  // attachSceneScheduler set up.
  CYVODevice* device = getDevice();
  for (uint32_t i = 0; i < sceneSchedulers_.size(); ++i) {
    if (device) device->unregisterEventHandler(sceneSchedulers_[i].scheduler);
    sceneSchedulers_[i].scheduler->release();
  }
  sceneSchedulers_.clear();
  // Detaches the manager's own timed callback from its scheduler.
  attach(nullptr);
  // What the dying scenes posted on their way out goes undelivered too.
  takeEntries(nullptr, dropped);
  // Taken out of the live list only after the last take, so dropQueuedEvents called while the
  // children die still finds this queue.
  Array<SceneManager*>& managers = liveManagers();
  for (uint32_t i = 0; i < managers.size(); ++i) {
    if (managers[i] == this) {
      managers.erase(i);
      break;
    }
  }
  dropped.clear();
}

// Class.

BaseNode* SceneManager::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<SceneManager>(parent, sceneManager);
}

const WString& SceneManager::getClassName() const {
  // Built once and never freed, so the returned reference stays valid for the whole run.
  static const WString* name = new WString(u"SceneManager");
  return *name;
}

const WString& SceneManager::getTypeName() const {
  return SceneManager::getClassName();
}

void SceneManager::getProperties(CPropertyBag&) const {}

void SceneManager::setProperties(const CPropertyBag&) {}

// Templates.

TemplateCollectionNode* SceneManager::getTemplateCollection() const {
  return templateCollection_.get();
}

bool SceneManager::instantiateTemplate(int32_t templateName, BaseNode* root) {
  // False without a collection; otherwise whatever the collection's instantiate returns.
  return templateCollection_ && templateCollection_->instantiate(templateName, root);
}

void SceneManager::setTemplateCollection(TemplateCollectionNode* collection) {
  // A null collection clears the held one and sends nothing; otherwise the children hear of the
  // change before the manager does.
  templateCollection_ = RefPointer<TemplateCollectionNode>::retain(collection);
  if (!collection) return;
  EventTargetGuard self(this);
  auto changed = makeEvent<CEventNodeTemplatesChanged>(collection);
  SceneManager::sendToChildren(kDispatchChildrenThenSelf, changed.get());
}

// Schedulers.

void SceneManager::setScheduler(CScheduler* scheduler) {
  scheduler_ = scheduler;
  // Reattached only when the scheduler differs, so passing the same scheduler again does not
  // attach a second time.
  if (ITimedCallback::getScheduler() != scheduler) attach(scheduler);
}

bool SceneManager::OnUpdate(uint32_t elapsed) {
  // Each tick of the manager's scheduler drains the event queue; the elapsed time is not used.
  return flushEvents(elapsed);
}

void SceneManager::attachSceneScheduler(SceneNode* scene) {
  if (!scene) return;
  CYVODevice* device = getDevice();
  // A fresh scheduler on every call: with a device it comes from the device and is registered
  // there, without one it is a plain CScheduler registered nowhere.
  CScheduler* scheduler = device ? device->createScheduler() : new CScheduler();
  if (device) device->registerEventHandler(scheduler, kSceneSchedulerPriority);
  bool stored = false;
  for (uint32_t i = 0; i < sceneSchedulers_.size(); ++i) {
    if (sceneSchedulers_[i].scene != scene) continue;
    // The replaced scheduler leaves the device too, or it would tick on with no owner.
    if (device) device->unregisterEventHandler(sceneSchedulers_[i].scheduler);
    sceneSchedulers_[i].scheduler->release();
    sceneSchedulers_[i].scheduler = scheduler;
    stored = true;
    break;
  }
  // One entry per scene: an existing entry gets its scheduler swapped in place, a new scene
  // appends a pair.
  if (!stored) sceneSchedulers_.append({scene, scheduler});
  scene->setSceneScheduler(scheduler);
  lastAttached_ = scene;
}

// A scene with no entry is left alone; otherwise its scheduler leaves the list first, then the
// device, and is then released.
void SceneManager::releaseSceneScheduler(SceneNode* scene) {
  for (uint32_t i = 0; i < sceneSchedulers_.size(); ++i) {
    if (sceneSchedulers_[i].scene != scene) continue;
    CScheduler* scheduler = sceneSchedulers_[i].scheduler;
    sceneSchedulers_.erase(i);
    if (CYVODevice* device = getDevice()) device->unregisterEventHandler(scheduler);
    scheduler->release();
    return;
  }
}

CScheduler* SceneManager::findSceneScheduler(const SceneNode* scene) const {
  for (uint32_t i = 0; i < sceneSchedulers_.size(); ++i) {
    if (sceneSchedulers_[i].scene == scene) return sceneSchedulers_[i].scheduler;
  }
  return nullptr;
}

// Removal.

void SceneManager::markSceneForRemoval(BaseNode* scene) {
  // Holds a reference until destroyRemovedScenes; the same scene may be appended more than once.
  if (scene) removedScenes_.append(RefPointer<BaseNode>::retain(scene));
}

bool SceneManager::isMarkedForRemoval(const BaseNode* scene) const {
  for (uint32_t i = 0; i < removedScenes_.size(); ++i) {
    if (removedScenes_[i].get() == scene) return true;
  }
  return false;
}

void SceneManager::unmarkForRemoval(const BaseNode* scene) {
  // Walks backwards so erasing at i - 1 never skips the next entry, and every copy of the scene
  // goes.
  for (uint32_t i = removedScenes_.size(); i > 0; --i) {
    if (removedScenes_[i - 1].get() == scene) removedScenes_.erase(i - 1);
  }
}

void SceneManager::destroyRemovedScenes() {
  // Detaching may run handlers that mark more scenes: take the list as it stands.
  Array<RefPointer<BaseNode>> removed;
  std::swap(removed, removedScenes_);
  for (uint32_t i = 0; i < removed.size(); ++i) {
    BaseNode* node = removed[i].get();
    // Scene nodes lose their scheduler whatever their parent; only nodes still directly under this
    // manager leave the tree, and the references in removed are dropped when the local list goes
    // out of scope.
    if (auto* scene = kind_cast<SceneNode>(node)) releaseSceneScheduler(scene);
    if (node->getParent() == this) {
      if (node == topScene_) topScene_ = nullptr;
      removeChild(node);
    }
  }
}

// Transitions.

bool SceneManager::isInTransition(const SceneNode* scene) const {
  // A null scene is never in transition, although records may carry a null from scene.
  if (!scene) return false;
  for (uint32_t i = 0; i < transitions_.size(); ++i) {
    if (transitions_[i].fromScene == scene || transitions_[i].toScene == scene) return true;
  }
  return false;
}

// The first record naming the scene on either side, or a default record when there is none.
SceneTransition SceneManager::findTransition(const SceneNode* scene) const {
  for (uint32_t i = 0; i < transitions_.size(); ++i) {
    if (transitions_[i].fromScene == scene || transitions_[i].toScene == scene) {
      return transitions_[i];
    }
  }
  return SceneTransition();
}

void SceneManager::removeTransition(const SceneNode* scene) {
  for (uint32_t i = 0; i < transitions_.size(); ++i) {
    if (transitions_[i].fromScene != scene && transitions_[i].toScene != scene) continue;
    // Removes only the first matching record by moving the last record into its slot, so record
    // order is not kept and a scene with two records needs two calls.
    const uint32_t last = transitions_.size() - 1;
    if (i != last) transitions_[i] = transitions_[last];
    transitions_.erase(last);
    return;
  }
}

bool SceneManager::chainHolds(const SceneNode* start, const SceneNode* scene) const {
  // Bounded by the number of scenes, so a chain that loops cannot hang the walk.
  uint32_t steps = getChildCount() + 1;
  for (const SceneNode* s = start; s && steps > 0; s = s->getSceneBelow(), --steps) {
    if (s == scene) return true;
  }
  return false;
}

// The scene's own handler sees the event first; only if it does not handle it does the scene
// dispatch it to itself and then its parent.
void SceneManager::sendOwnThenUp(SceneNode* scene, CEvent* event) {
  if (!scene->onEvent(event)) scene->sendToParent(kDispatchSelfThenParent, event);
}

void SceneManager::activateScene(SceneNode* scene) {
  auto activated = makeEvent<CEventNodeSceneActivated>(this);
  // The scene first, then its children only when the scene did not handle the event.
  if (!scene->onEvent(activated.get())) {
    scene->sendToChildren(kDispatchSelfThenChildren, activated.get());
  }
}

bool SceneManager::setScene(SceneNode* scene, int32_t state) {
  // A scene still in a transition is refused; -1 asks for the default arrival state.
  if (isInTransition(scene)) return false;
  if (state == -1) state = SceneNode::stateNavTo();
  EventTargetGuard self(this);
  RefPointer<SceneNode> held = RefPointer<SceneNode>::retain(scene);
  // A snapshot, since the handlers run below may change the child list while it is walked.
  Array<RefPointer<BaseNode>> children = childSnapshot(*this);
  for (uint32_t i = 0; i < children.size(); ++i) {
    BaseNode* child = children[i].get();
    // The scene shown again stays; every other one goes at the next flush.
    if (child == scene) continue;
    markSceneForRemoval(child);
    if (auto* old = kind_cast<SceneNode>(child)) {
      auto transition = makeEvent<CEventNodeSceneTransition>(old, nullptr, true);
      auto begin = makeEvent<CEventNodeSceneTransitionBegin>(old, nullptr, true);
      old->onEvent(transition.get());
      old->onEvent(begin.get());
    }
  }
  // Every pending record is dropped, so states still running on the leaving scenes complete
  // without a matching record.
  transitions_.clear();
  topScene_ = nullptr;
  if (!scene) return true;

  unmarkForRemoval(scene);
  attachSceneScheduler(scene);
  // Removing first makes a scene already present end up as the last child.
  if (scene->getParent() == this) removeChild(scene);
  addChild(scene);
  scene->setSceneBelow(nullptr);
  scene->setSceneManager(this, scene);
  scene->setFocused(false);
  activateScene(scene);
  auto transition = makeEvent<CEventNodeSceneTransition>(nullptr, scene, true);
  scene->onEvent(transition.get());
  auto begin = makeEvent<CEventNodeSceneTransitionBegin>(nullptr, scene, true);
  sendOwnThenUp(scene, begin.get());
  topScene_ = scene;
  // A single record with no from scene, consumed when the new scene completes the given state.
  transitions_.append({nullptr, -1, scene, state, true, false});
  scene->setState(state);
  return true;
}

bool SceneManager::pushScene(SceneNode* below, SceneNode* scene, int32_t belowState,
                             int32_t sceneState, bool keepBelowVisible) {
  if (!scene || isInTransition(scene)) return false;
  // A scene already in the stack under which it would go would link to itself.
  if (chainHolds(below, scene)) return false;
  if (belowState == -1) belowState = SceneNode::stateNavFrom();
  if (sceneState == -1) sceneState = SceneNode::stateNavTo();
  EventTargetGuard self(this);
  RefPointer<SceneNode> held = RefPointer<SceneNode>::retain(scene);
  RefPointer<SceneNode> heldBelow = RefPointer<SceneNode>::retain(below);

  // If the scene below is itself mid-transition, that transition's states are stopped: its own
  // side, and when it was the arriving scene also the state of the scene it came from.
  if (isInTransition(below)) {
    const SceneTransition record = findTransition(below);
    if (record.fromScene == below) {
      below->stopStateOnChildren(record.fromState);
    } else {
      below->stopStateOnChildren(record.toState);
      if (record.fromScene) record.fromScene->stopStateOnChildren(record.fromState);
    }
  }

  auto transition = makeEvent<CEventNodeSceneTransition>(below, scene, true);
  auto begin = makeEvent<CEventNodeSceneTransitionBegin>(below, scene, true);
  BaseNode* insertParent = this;
  BaseNode* insertAfter = nullptr;
  // The new scene goes directly after below in below's parent, or at the end of the manager when
  // below is null or has no parent.
  if (below) {
    insertParent = below->getParent() ? below->getParent() : this;
    insertAfter = below->getParent() ? below : nullptr;
    below->setFocused(false);
    below->onEvent(transition.get());
    sendOwnThenUp(below, begin.get());
  } else if (getChildCount() > 0) {
    insertAfter = getChild(getChildCount() - 1);
  }

  unmarkForRemoval(scene);
  attachSceneScheduler(scene);
  scene->setSceneBelow(below);
  // Detached from any previous parent first, so the insert below places it only once.
  if (scene->getParent()) scene->setParent(nullptr);
  if (insertAfter) {
    insertParent->insertChildAfter(scene, insertAfter);
  } else {
    insertParent->addChild(scene);
  }
  scene->setFocused(false);
  scene->setSceneManager(this, scene);

  activateScene(scene);
  scene->onEvent(transition.get());
  sendOwnThenUp(scene, begin.get());

  // Without a scene below, topScene_ keeps its previous value.
  if (below) topScene_ = scene;
  const SceneTransition record{below, belowState, scene, sceneState, true, keepBelowVisible};
  transitions_.append(record);
  // Two identical records when there is a scene below: removeTransition consumes one as below
  // completes belowState and the other as the new scene completes sceneState.
  if (below) {
    transitions_.append(record);
    below->setState(belowState);
  }
  scene->setState(sceneState);
  return true;
}

bool SceneManager::popToScene(SceneNode* from, SceneNode* target, int32_t fromState,
                              int32_t toState) {
  if (!from || isInTransition(from) || !target || isInTransition(target)) return false;
  // target must lie strictly below from. Example: in the chain C on B on A, popToScene(C, A) marks
  // B for removal and links C directly onto A.
  if (target == from || !chainHolds(from->getSceneBelow(), target)) return false;
  if (fromState == -1) fromState = SceneNode::stateNavBackFrom();
  if (toState == -1) toState = SceneNode::stateNavBackTo();
  EventTargetGuard self(this);
  RefPointer<SceneNode> heldFrom = RefPointer<SceneNode>::retain(from);
  RefPointer<SceneNode> heldTarget = RefPointer<SceneNode>::retain(target);

  for (SceneNode* skipped = from->getSceneBelow(); skipped != target;
       skipped = skipped->getSceneBelow()) {
    markSceneForRemoval(skipped);
  }
  from->setSceneBelow(target);
  from->setFocused(false);
  target->setFocused(false);
  target->setVisible(true);
  // target may have been hidden with its scheduler disabled by OnStateComplete when a scene was
  // pushed over it; both are restored here.
  if (CScheduler* scheduler = target->getSceneScheduler()) scheduler->setEnabled(true);

  const bool box = isMessageBox(from);
  if (!box) {
    auto transition = makeEvent<CEventNodeSceneTransition>(from, target, false);
    from->onEvent(transition.get());
    target->onEvent(transition.get());
    auto begin = makeEvent<CEventNodeSceneTransitionBegin>(from, target, false);
    sendOwnThenUp(from, begin.get());
    sendOwnThenUp(target, begin.get());
  }
  topScene_ = target;
  const SceneTransition record{from, fromState, target, toState, false, false};
  transitions_.append(record);
  // A leaving message box gets one record and no transition events, and the target is given no
  // state, so only the box's completion is awaited.
  if (!box) transitions_.append(record);
  from->setState(fromState);
  if (!box) target->setState(toState);
  return true;
}

MessageBoxNode* SceneManager::showMessageBox(SceneNode* owner, int32_t templateName,
                                             const Array<WString>& buttonTexts,
                                             const WString& title, const WString& body) {
  if (!owner || isInTransition(owner) || !templateCollection_) return nullptr;
  BaseNode* found = templateCollection_->findTemplate(templateName);
  if (!found) return nullptr;
  EventTargetGuard self(this);
  RefPointer<SceneNode> heldOwner = RefPointer<SceneNode>::retain(owner);

  // Built with an empty creation context and no parent, sized from the template's bounds.
  auto box = RefPointer<MessageBoxNode>::adopt(
      new MessageBoxNode(NodeCreationContext(), nullptr, nullptr));
  box->setBounds(found->getBounds());
  box->markTransformDirty();
  box->setTemplateName(templateName);
  box->setButtonTexts(buttonTexts);
  box->setTitleText(title);
  box->setBodyText(body);
  const Vector3d& ownerPosition = owner->getPosition();
  const Vector3d& ownerBounds = owner->getBounds();
  const Vector3d& boxBounds = box->getBounds();
  // Centred on the owner at the owner's depth. Example: an owner at x 100 with width 800 and a box
  // of width 200 gives 100 + (800 - 200) * 0.5 = 400.
  box->setPosition(Vector3d(ownerPosition.x + (ownerBounds.x - boxBounds.x) * 0.5f,
                            ownerPosition.y + (ownerBounds.y - boxBounds.y) * 0.5f,
                            ownerPosition.z));
  box->markTransformDirty();

  owner->setFocused(false);
  attachSceneScheduler(box.get());
  box->setSceneBelow(owner);
  // The box sits just after its owner in the owner's parent, or at the end of the manager when the
  // owner has none.
  if (BaseNode* parent = owner->getParent()) {
    parent->insertChildAfter(box.get(), owner);
  } else {
    addChild(box.get());
  }
  box->setFocused(false);
  box->setSceneManager(this, box.get());
  activateScene(box.get());

  topScene_ = box.get();
  // The from state is -1, so the owner runs no state and the single record is consumed when the
  // box completes stateNavTo; the owner is kept and stays visible.
  transitions_.append({owner, -1, box.get(), SceneNode::stateNavTo(), true, true});
  box->setState(SceneNode::stateNavTo());
  // The tree holds the box from here on; the caller gets no reference of its own.
  return box.get();
}

bool SceneManager::OnStateComplete(CEventNodeStateComplete* event) {
  // Only scenes of this manager count; false is returned on every path so other handlers still see
  // the completion.
  auto* scene = kind_cast<SceneNode>(event->node);
  if (!scene || scene->getSceneManager() != static_cast<ISceneManager*>(this)) return false;
  const SceneTransition record = findTransition(scene);
  if (record.fromScene == scene) {
    // The leaving side reacts only to its recorded state; completing any other state is ignored.
    if (event->stateId != record.fromState) return false;
    EventTargetGuard self(this);
    removeTransition(scene);
    // A message box reports its result to the scene it returns to instead of posting a transition
    // end.
    if (auto* box = kind_cast<MessageBoxNode>(scene)) {
      if (record.toScene) {
        auto result = makeEvent<CEventNodeMessageBoxResult>(box->getResult());
        postEvent(record.toScene, kDispatchSelf, result.get());
      }
    } else {
      auto end =
          makeEvent<CEventNodeSceneTransitionEnd>(scene, record.toScene, record.keepFromScene);
      postEvent(scene, kDispatchSelfThenParent, end.get());
    }
    // Scenes not kept are removed at the next flush; a kept scene stays visible when asked, else
    // it and every scene under it are hidden and their schedulers disabled, with the walk bounded
    // as in chainHolds.
    if (!record.keepFromScene) {
      markSceneForRemoval(scene);
    } else if (record.keepFromSceneVisible) {
      scene->setVisible(true);
    } else {
      uint32_t steps = getChildCount() + 1;
      for (SceneNode* s = scene; s && steps > 0; s = s->getSceneBelow(), --steps) {
        s->setVisible(false);
        if (CScheduler* scheduler = s->getSceneScheduler()) scheduler->setEnabled(false);
      }
    }
  } else if (record.toScene == scene) {
    if (event->stateId != record.toState) return false;
    EventTargetGuard self(this);
    removeTransition(scene);
    auto end =
        makeEvent<CEventNodeSceneTransitionEnd>(record.fromScene, scene, record.keepFromScene);
    postEvent(scene, kDispatchSelfThenParent, end.get());
    // The arriving scene gets focus, then a mouse move at the cursor's last position is queued so
    // the scene is offered the pointer position without the pointer moving.
    scene->setFocused(true);
    CYVODevice* device = getDevice();
    if (CMouseCursor* cursor = device ? device->getMouseCursor() : nullptr) {
      const CMouseCursor::Position at = cursor->lastPointerPosition();
      auto move = makeEvent<CEventInputMouseMove>(at.x, at.y);
      postEvent(scene, kDispatchChildrenThenSelf, move.get());
    }
  }
  return false;
}

// Events.

void SceneManager::postEvent(IEventTarget* receiver, int32_t mode, CEvent* event) {
  if (!receiver || !event) return;
  // The queue holds its own reference to the event, and the receiver counts its entries so
  // dropQueuedEvents can stop early.
  QueuedNodeEvent entry{receiver, mode, RefPointer<CEvent>::retain(event)};
  ++receiver->queuedEvents_;
  // Entries are taken from the back. Outside a flush they enter at the front, so A posted before B
  // is delivered first; posted during a flush they enter at the back and run next, before older
  // entries.
  if (isFlushing_) {
    eventQueue_.push_back(std::move(entry));
  } else {
    eventQueue_.push_front(std::move(entry));
  }
}

void SceneManager::dropQueuedEvents(IEventTarget* receiver) {
  // The events are released only once every queue is consistent: releasing one may destroy
  // another receiver, or a manager, which come back here.
  std::vector<RefPointer<CEvent>> dropped;
  const Array<SceneManager*>& managers = liveManagers();
  // Stops as soon as the receiver's count reaches zero; dropped releases the events when it goes
  // out of scope.
  for (uint32_t i = 0; i < managers.size() && receiver->queuedEvents_ != 0; ++i) {
    managers[i]->takeEntries(receiver, dropped);
  }
}

Array<SceneManager*>& SceneManager::liveManagers() {
  static Array<SceneManager*>* managers = new Array<SceneManager*>();
  return *managers;
}

void SceneManager::takeEntries(const IEventTarget* receiver,
                               std::vector<RefPointer<CEvent>>& dropped) {
  // A null receiver takes every entry; each taken entry lowers its receiver's count and moves its
  // event into dropped.
  for (auto it = eventQueue_.begin(); it != eventQueue_.end();) {
    if (receiver && it->receiver != receiver) {
      ++it;
      continue;
    }
    --it->receiver->queuedEvents_;
    dropped.push_back(std::move(it->event));
    it = eventQueue_.erase(it);
  }
}

bool SceneManager::flushEvents(uint32_t) {
  EventTargetGuard self(this);
  // A flush started from inside a handler drains the queue too but leaves the flag set and the
  // removals to the outermost flush.
  const bool nested = isFlushing_;
  isFlushing_ = true;
  while (!eventQueue_.empty()) {
    QueuedNodeEvent entry = std::move(eventQueue_.back());
    eventQueue_.pop_back();
    // Out of the queue before the handler runs: whatever the handler destroys, the loop
    // only ever reads the queue's current back.
    --entry.receiver->queuedEvents_;
    entry.receiver->handle(entry.mode, entry.event.get());
  }
  if (nested) return true;
  isFlushing_ = false;
  // Scenes marked during the flush leave the tree only here, once no handler is running.
  destroyRemovedScenes();
  return true;
}

bool SceneManager::sendToChildren(int32_t mode, CEvent* event) {
  // Input goes only to the top scene, and only while it is a direct child not in a transition: its
  // children first, then the scene itself.
  if (event->isKindOf(CEventInput::kTypeId)) {
    SceneNode* scene = topScene_;
    if (!scene || scene->getParent() != this || isInTransition(scene)) return false;
    EventTargetGuard held(scene);
    if (scene->sendToChildren(kDispatchChildrenThenSelf, event)) return true;
    return scene->onEvent(event);
  }
  // The trees take their time from the schedulers and are drawn by draw(): no node handles
  // the frame events, and offering them to every node twice a frame cost more than the game.
  const int32_t type = event->getTypeId();
  if (type == CEventSystemFrameUpdate::kTypeId || type == CEventSystemFrameRender::kTypeId) {
    return false;
  }
  // A manager that itself has a scene manager does not pass these kinds of event down.
  if (getSceneManager() &&
      (event->isKindOf(CEventNodeTemplatesChanged::kTypeId) || event->isKindOf(41) ||
       event->isKindOf(CEventNodeSceneActivated::kTypeId))) {
    return false;
  }
  // Children are offered the event in order from a snapshot; the first that accepts and handles it
  // ends the dispatch.
  Array<RefPointer<BaseNode>> children = childSnapshot(*this);
  for (uint32_t i = 0; i < children.size(); ++i) {
    BaseNode* child = children[i].get();
    if (child->accepts(event) && child->handle(mode, event)) return true;
  }
  return false;
}

bool SceneManager::sendToParent(int32_t mode, CEvent* event) {
  BaseNode* parent = getParent();
  // With no parent, or a parent that does not accept the event, true is returned, so upward
  // dispatch stops here.
  if (parent && parent->accepts(event)) return parent->handle(mode, event);
  return true;
}

// Drawing.

void SceneManager::collectRenderables(RenderList& list) {
  // The manager adds only itself, with element 14 of its absolute transform as depth and no
  // texture; its scenes are collected by draw.
  if (!prepareToCollect()) return;
  list.append(RenderEntry{this, getAbsoluteTransform()[14], 0});
}

void SceneManager::draw(IVideoDriver* driver, const Rect*) {
  if (!driver) return;
  // The manager's own transform and colour are refreshed before the children are collected.
  if (isTransformDirty()) updateAbsoluteTransform();
  if (isColorDirty()) updateAbsoluteColor();
  collectChildRenderables(renderList_);
  // Sorting is skipped for fewer than two entries or a list already in order.
  if (sortByDepth_ && renderList_.size() >= 2 && !renderList_.isSorted()) renderList_.sort();
  CQuadBatcher* batcher = driver->getQuadBatcher();
  if (batcher) {
    // Quads queued before this draw are flushed so they are not batched with the scenes' quads.
    batcher->flush();
    batcher->begin();
  }
  for (uint32_t i = 0; i < renderList_.size(); ++i) renderList_[i].node->draw(driver, nullptr);
  // The last batch is flushed before returning.
  if (batcher) batcher->flush();
  // Emptied, not freed: the storage serves the next frame.
  while (!renderList_.empty()) renderList_.erase(renderList_.size() - 1);
}

}  // namespace yvo
