/*
 * A scene carries out its navigation by handing each request to the SceneManager it belongs to.
 * showModal and showModalFromFile push over the manager's current top scene, goBack and
 * goBackToType walk the below-links to pick a target and ask the manager to pop to it, and
 * showMessageBox forwards as it is. A state completion the control does not take is sent on up, so
 * it can reach the manager that ends transitions. Each call answers false or null when no
 * SceneManager is reachable. The navigation state ids are interned once each and kept in
 * function-local statics.
 */
#include "engine/scene/SceneNode.h"

#include "engine/device/content/CContentManager.h"
#include "engine/foundation/CScheduler.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/String.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/SceneManager.h"

namespace yvo {

SceneNode::SceneNode(const NodeCreationContext& context, BaseNode* parent,
                     ISceneManager* sceneManager)
    : ControlNode(context, parent, sceneManager) {}

SceneNode::~SceneNode() = default;

BaseNode* SceneNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<SceneNode>(parent, sceneManager);
}

const WString& SceneNode::getClassName() const {
  // Allocated once and never deleted, so the returned reference stays valid even during static
  // destruction.
  static const WString* name = new WString(u"SceneNode");
  return *name;
}

const WString& SceneNode::getTypeName() const {
  return SceneNode::getClassName();
}

IScheduler* SceneNode::getScheduler() const {
  return scheduler_;
}

SceneManager* SceneNode::manager() const {
  // Null when the node has no scene manager or asSceneManager answers null; every navigation call
  // below depends on this.
  ISceneManager* manager = getSceneManager();
  return manager ? manager->asSceneManager() : nullptr;
}

bool SceneNode::OnStateComplete(CEventNodeStateComplete* event) {
  // A completion the control leaves unhandled climbs through sendToParent, which is how the
  // manager's OnStateComplete sees it.
  if (ControlNode::OnStateComplete(event)) return true;
  return sendToParent(kDispatchSelfThenParent, event);
}

// Navigation.

bool SceneNode::showModal(SceneNode* scene, bool keepBelowVisible, int32_t belowState,
                          int32_t sceneState) {
  SceneManager* sceneManager = manager();
  if (!scene || !sceneManager) return false;
  // The new scene is pushed over whatever scene is on top now, which need not be the calling
  // scene.
  return sceneManager->pushScene(sceneManager->getTopScene(), scene, belowState, sceneState,
                                 keepBelowVisible);
}

SceneNode* SceneNode::showModalFromFile(const WString& path, bool keepBelowVisible,
                                        int32_t belowState, int32_t sceneState) {
  CContentManager* contentManager = getContext().contentManager;
  // An empty path or a missing content manager gives null before anything is loaded.
  if (path.size() == 0 || !contentManager) return nullptr;
  IContent* content = contentManager->load(BaseNode::kContentType, path, true);
  if (!content) return nullptr;
  SceneNode* scene = nullptr;
  // Content of another type, or a node of this type that is not a SceneNode, leaves scene null; it
  // is still released below.
  if (content->getTypeCode() == BaseNode::kContentType) {
    scene = kind_cast<SceneNode>(static_cast<BaseNode*>(content));
  }
  const bool shown = scene && showModal(scene, keepBelowVisible, belowState, sceneState);
  // From here on the manager's tree holds the scene, or nothing does.
  content->release();
  return shown ? scene : nullptr;
}

bool SceneNode::goBack(uint32_t count, int32_t fromState, int32_t toState) {
  SceneManager* sceneManager = manager();
  if (!sceneManager) return false;
  SceneNode* target = sceneBelow_;
  // The target starts directly below and moves count more links down; with count 1 it is the scene
  // two links below. A chain shorter than that leaves target null, and null is passed on to
  // popToScene.
  for (uint32_t i = 0; i < count && target; ++i) target = target->sceneBelow_;
  return sceneManager->popToScene(this, target, fromState, toState);
}

bool SceneNode::goBackToType(int32_t typeId, int32_t fromState, int32_t toState) {
  SceneManager* sceneManager = manager();
  if (!sceneManager) return false;
  // Bounded by the manager's scenes, so a broken chain cannot loop.
  uint32_t steps = sceneManager->getChildCount();
  // Returns on the nearest match, so with two scenes of the type below, the higher one is the
  // target.
  for (SceneNode* scene = sceneBelow_; scene && steps > 0; scene = scene->sceneBelow_, --steps) {
    if (scene->getTypeId() == typeId) {
      return sceneManager->popToScene(this, scene, fromState, toState);
    }
  }
  return false;
}

MessageBoxNode* SceneNode::showMessageBox(int32_t templateName, const Array<WString>& buttonTexts,
                                          const WString& title, const WString& body) {
  SceneManager* sceneManager = manager();
  if (!sceneManager) return nullptr;
  return sceneManager->showMessageBox(this, templateName, buttonTexts, title, body);
}

void SceneNode::stopStateOnChildren(int32_t stateId) {
  // Holds this scene while stop handlers run, since they may release it.
  EventTargetGuard self(this);
  // Stopping reports ends that may run handlers: hold each node while it is stopped.
  auto stopOn = [stateId](const BaseNode& parent) {
    // A referenced snapshot of the children, so handlers that detach or release children neither
    // shift the indices nor free a node mid-loop.
    Array<RefPointer<BaseNode>> children;
    for (uint32_t i = 0; i < parent.getChildCount(); ++i) {
      children.append(RefPointer<BaseNode>::retain(parent.getChild(i)));
    }
    for (uint32_t i = 0; i < children.size(); ++i) children[i]->stopState(stateId, true);
  };
  // The template root's children are stopped before the scene's own children.
  if (ControlNode* root = getTemplateRoot()) {
    RefPointer<ControlNode> held = RefPointer<ControlNode>::retain(root);
    stopOn(*held);
  }
  stopOn(*this);
}

// State names.

int32_t SceneNode::stateNavTo() {
  // Interned on the first call only; the function-local static keeps the id for every later call.
  static const int32_t id = NameRegistry::intern("NavTo");
  return id;
}

int32_t SceneNode::stateNavFrom() {
  static const int32_t id = NameRegistry::intern("NavFrom");
  return id;
}

int32_t SceneNode::stateNavBackTo() {
  static const int32_t id = NameRegistry::intern("NavBackTo");
  return id;
}

int32_t SceneNode::stateNavBackFrom() {
  static const int32_t id = NameRegistry::intern("NavBackFrom");
  return id;
}

}  // namespace yvo
