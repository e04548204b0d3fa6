#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/WString.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/ISceneNode.h"

namespace yvo {

class CScheduler;
class MessageBoxNode;
class SceneManager;

// One screen: the root of a scene file, shown by a scene manager. Everything in the screen
// runs its states and timed callbacks on the scene's own scheduler, which the manager
// creates when it attaches the scene. Scenes laid over one another as modals link down to
// the scene below; that chain is the manager's modal stack.
class SceneNode : public ControlNode, public ISceneNode {
  YVO_TYPE(ControlNode, 6)

 public:
  SceneNode(const NodeCreationContext& context, BaseNode* parent, ISceneManager* sceneManager);
  ~SceneNode() override;

  BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const override;
  const WString& getClassName() const override;
  const WString& getTypeName() const override;

  // A completion the control does not take climbs to the manager, which ends transitions.
  bool OnStateComplete(CEventNodeStateComplete* event) override;

  // The scene's scheduler; the manager owns it, and the pointer outlives its release.
  IScheduler* getScheduler() const override;
  CScheduler* getSceneScheduler() const { return scheduler_; }
  void setSceneScheduler(CScheduler* scheduler) { scheduler_ = scheduler; }

  // No reference is taken.
  void setSceneBelow(SceneNode* scene) { sceneBelow_ = scene; }
  SceneNode* getSceneBelow() const { return sceneBelow_; }

  // Lays the scene over the manager's top scene (whichever scene calls). State ids of -1
  // stand for "NavFrom" and "NavTo".
  bool showModal(SceneNode* scene, bool keepBelowVisible, int32_t belowState = -1,
                 int32_t sceneState = -1);
  // Loads a scene file relative to the current base path and shows it as a modal; the
  // manager's tree then holds the scene. Null when nothing was shown.
  SceneNode* showModalFromFile(const WString& path, bool keepBelowVisible, int32_t belowState = -1,
                               int32_t sceneState = -1);
  // Returns to the scene count + 1 links below (0: the one directly below). State ids of -1
  // stand for "NavBackFrom" and "NavBackTo".
  bool goBack(uint32_t count, int32_t fromState = -1, int32_t toState = -1);
  // Returns to the nearest scene below whose type id is the one given.
  bool goBackToType(int32_t typeId, int32_t fromState = -1, int32_t toState = -1);
  // A message box from the named template over this scene; the manager's tree holds it.
  MessageBoxNode* showMessageBox(int32_t templateName, const Array<WString>& buttonTexts,
                                 const WString& title, const WString& body);
  // Stops the state, taken to its end, on the template content's children and then on the
  // scene's children; a running one ends cancelled.
  void stopStateOnChildren(int32_t stateId);

  // Navigation state names, interned on first use.
  static int32_t stateNavTo();
  static int32_t stateNavFrom();
  static int32_t stateNavBackTo();
  static int32_t stateNavBackFrom();

 private:
  SceneManager* manager() const;

  CScheduler* scheduler_ = nullptr;
  SceneNode* sceneBelow_ = nullptr;
};

}  // namespace yvo
