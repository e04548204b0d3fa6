#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/Color.h"
#include "engine/foundation/Map.h"
#include "engine/foundation/Matrix4.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/TypeId.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/Vector3d.h"
#include "engine/foundation/WString.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/IContent.h"
#include "engine/scene/IPropertyHolder.h"
#include "engine/scene/PropertyTable.h"
#include "engine/scene/RenderEntry.h"

namespace yvo {

class IActionFactory;
class ISceneManager;
class ISceneNode;
class IVideoDriver;
class IXmlStreamReader;
class IXmlStreamWriter;
class NodeFactory;
class NodeState;
class Rect;

// A replacement for a state a node lacks (-1: none); controls map their visual states.
using StateFallback = int32_t (*)(int32_t stateId);

// Root class of every scene node. A node holds one reference per listed child, keeps an
// absolute transform and colour derived from its placement and tint (recomputed lazily when
// the tree is collected for drawing), and runs named states on its scene's scheduler.
class BaseNode : public IPropertyHolder, public IContent, public IPropertySerializable {
  YVO_TYPE_ROOT(0)

 public:
  static constexpr uint32_t kCategoryMask = 0x1023;
  static constexpr ContentTypeCode kContentType = 's' | ('n' << 8) | ('o' << 16) | ('d' << 24);

  // With a parent, the parent adds the node at once, so it starts with two references.
  BaseNode(const NodeCreationContext& context, BaseNode* parent, ISceneManager* sceneManager);
  ~BaseNode() override;

  // Properties by name, for actions.
  const PropertyTable& getPropertyTable() const override;
  static const PropertyTable& propertyTable();

  // A node of the same class with this node's values, children and states, under parent
  // (which then holds the only reference; without one the caller owns the one reference).
  // Null when the copy left that parent as it started and no one holds it. A null manager
  // takes this node's. Each class overrides it to make its own class.
  virtual BaseNode* clone(BaseNode* parent, ISceneManager* sceneManager) const;
  virtual const WString& getClassName() const;
  virtual const WString& getTypeName() const;

  // Appends this subtree's render entries; an invisible node hides its whole subtree.
  virtual void collectRenderables(RenderList& list);
  // Draws a clipped group (callers pass no clip); other base nodes draw nothing.
  virtual void draw(IVideoDriver* driver, const Rect* clip = nullptr);
  // Strictly inside the local rectangle (0, 0)..Bounds, taken through the inverse absolute
  // transform (the untransformed point when it has none).
  virtual bool isPointInside(const Vector2d& point);
  virtual bool hitTest(const Vector2d& point);

  // Runs the state on every child and reports 80 when the last one has finished it.
  virtual void setState(int32_t stateId, StateFallback fallback = nullptr);
  // Runs one of this node's own states; a missing one is reported to the parent (74, 76).
  virtual void startState(int32_t stateId, StateFallback fallback = nullptr, int32_t notifyId = -1);
  virtual void stopChildStates(bool toEnd);

  virtual void updateAbsoluteTransform();
  virtual void updateAbsoluteColor();

  // Reads the content of the "SceneNode" element whose start tag the reader stands on:
  // properties, states and children made by class name (a null factory: the engine's), then
  // OnLoaded. False when the input ends before the element does.
  virtual bool readFromXml(IXmlStreamReader* reader, const NodeFactory* factory = nullptr);
  // This node and its subtree as one "SceneNode" element; a ghost writes nothing (false).
  virtual bool writeToXml(IXmlStreamWriter* writer);
  // Called after the node was read or cloned; children run it before their parent.
  virtual void OnLoaded() {}
  // Copies the source's own values, then clones its children and states into this node.
  // Overrides call this first. Dirty flags, parent, manager, ghost flag and handler lists stay.
  virtual void copyFrom(const BaseNode& source, ISceneManager* sceneManager);
  // Clones every non-ghost child under the target and every state onto it (names the target
  // has keep their state), then restarts the target's default state.
  void copyChildrenAndStatesTo(BaseNode& target) const;

  // Message map handlers; true consumes the event.
  virtual bool OnSceneActivated(CEventNodeSceneActivated* event);
  virtual bool OnTemplatesChanged(CEventNodeTemplatesChanged* event);
  virtual bool OnReservedEvent41(CEvent* event);
  virtual bool OnReservedEvent70(CEvent* event);
  virtual bool OnActionFinished(CEventActionFinished* event);
  virtual bool OnStateStarted(CEventStateStarted* event);
  virtual bool OnStateFinished(CEventStateFinished* event);
  virtual bool OnChildStateFinished(CEventNodeChildStateFinished* event);
  virtual bool OnStateComplete(CEventNodeStateComplete* event);

  // Events.
  static const MessageMap& getMessageMap();
  bool onEvent(CEvent* event) override;
  bool sendToParent(int32_t mode, CEvent* event) override;
  // Children from the last to the first (the one drawn on top first).
  bool sendToChildren(int32_t mode, CEvent* event) override;
  // Queued on the scene manager for the receiver; dropped without a manager or receiver, or
  // when the receiver does not accept the event.
  void postEvent(IEventTarget* receiver, int32_t mode, CEvent* event);
  void postEventToParent(int32_t mode, CEvent* event);

  // Content.
  IContent* clone() const override;
  ContentTypeCode getTypeCode() const override { return kContentType; }

  // Property bag: only values that differ from the defaults are written.
  void getProperties(CPropertyBag& bag) const override;
  void setProperties(const CPropertyBag& bag) override;

  // Tree.
  void addChild(BaseNode* child);
  void insertChildAfter(BaseNode* child, BaseNode* sibling);
  bool removeChild(BaseNode* child);
  // Exchanges two listed children in place (their draw and hit order); either index out of
  // range changes nothing. Unlike a removal and re-insertion, the children stay in the scene.
  void swapChildren(uint32_t first, uint32_t second);
  // Null detaches the node, which is destroyed when nothing else holds it.
  void setParent(BaseNode* parent);
  void destroyChildren();
  uint32_t getChildCount() const { return children_.size(); }
  // Null out of range.
  BaseNode* getChild(uint32_t index) const;
  BaseNode* getParent() const { return parent_; }
  bool isAncestorOf(const BaseNode* node) const;
  // Direct children first, then each child's subtree. Depth 1 looks at direct children
  // only, n > 1 at n levels, 0 and -1 without limit; below -1 acts as 1.
  BaseNode* findChildByName(int32_t nameId, int32_t depth = -1) const;
  // The first visible, hittable node in child order whose hitTest answers.
  BaseNode* findNodeAt(const Vector2d& point);
  // The topmost direct child with a hit in its subtree.
  BaseNode* findChildAt(const Vector2d& point);
  // Gives the subtree the manager and scene; joining a scene restarts default states.
  void setSceneManager(ISceneManager* sceneManager, ISceneNode* scene);
  ISceneManager* getSceneManager() const { return sceneManager_; }
  ISceneNode* getScene() const { return scene_; }

  // Name and flags.
  int32_t getName() const { return name_; }
  void setName(int32_t nameId) { name_ = nameId; }
  bool isVisible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }
  bool canBeHit() const { return canBeHit_; }
  void setCanBeHit(bool canBeHit) { canBeHit_ = canBeHit; }
  bool isChildrenClipped() const { return childrenClipped_; }
  void setChildrenClipped(bool clipped) { childrenClipped_ = clipped; }
  // A ghost has a parent without being listed among its children, and is never saved.
  bool isGhost() const { return ghost_; }
  void setGhost(bool ghost) { ghost_ = ghost; }

  // Placement and colour; setters only mark the derived values dirty.
  const Vector3d& getPosition() const { return position_; }
  const Vector3d& getRotation() const { return rotation_; }
  const Vector3d& getScale() const { return scale_; }
  const Vector3d& getBounds() const { return bounds_; }
  const Vector2d& getPivotPoint() const { return pivotPoint_; }
  Color getTintColor() const { return tintColor_; }
  void setPosition(const Vector3d& position);
  void setRotation(const Vector3d& rotation);
  void setScale(const Vector3d& scale);
  void setBounds(const Vector3d& bounds);
  void setPivotPoint(const Vector2d& pivotPoint);
  void setTintColor(Color color);
  void markTransformDirty() { transformDirty_ = true; }
  void markColorDirty() { colorDirty_ = true; }
  bool isTransformDirty() const { return transformDirty_; }
  bool isColorDirty() const { return colorDirty_; }
  const Matrix4& getAbsoluteTransform() const { return absoluteTransform_; }
  Color getAbsoluteColor() const { return absoluteColor_; }
  // The matrix taking local points to the parent's space.
  Matrix4 getRelativeTransform() const;

  // States.
  int32_t getDefaultState() const { return defaultState_; }
  // Stored only; the state starts when the node joins a scene.
  void setDefaultState(int32_t stateId) { defaultState_ = stateId; }
  NodeState* getCurrentState() const { return currentState_; }
  NodeState* getState(int32_t stateId) const;
  uint32_t getStateCount() const { return states_.size(); }
  // Every state in ascending order of name id.
  Array<NodeState*> getStates() const;
  // False (nothing taken) for null or a name already registered: the first one stays.
  bool addState(NodeState* state);
  void releaseStates();
  // The current state stays recorded.
  void stopState(int32_t stateId, bool toEnd);
  void stopAllStates(bool toEnd);
  void restartDefaultState();
  // Found: 78 then 80 to this node; not found: 74 then 76 to the parent.
  void notifyStateResult(int32_t stateId, bool found);
  // Replaces the states with those of a "States" element; actions of unknown classes are
  // skipped. False when the document ends before the element does.
  bool readStates(IXmlStreamReader& reader, const IActionFactory* factory);
  void writeStates(IXmlStreamWriter& writer) const;
  // Clones every state onto the target (its existing names win) and restarts its default
  // state.
  void copyStatesTo(BaseNode& target) const;

 protected:
  const NodeCreationContext& getContext() const { return getCreationContext(); }

  // Shared start of collectRenderables: brings the absolute transform and colour up to date
  // and answers whether the node takes part in drawing at all.
  bool prepareToCollect();
  // Asks every child, in order, to add its renderables.
  void collectChildRenderables(RenderList& list);

  // The clone override of a class: constructs that class and finishes the copy.
  template <typename Node>
  BaseNode* cloneAs(BaseNode* parent, ISceneManager* sceneManager) const {
    ISceneManager* manager = sceneManager ? sceneManager : getSceneManager();
    return finishClone(new Node(getContext(), parent, manager), parent, manager);
  }
  // Copies this node into a fresh copy, runs its OnLoaded and, with a parent, leaves the
  // parent's reference as the only one: null when the copy left that parent during its start
  // and no one holds it.
  BaseNode* finishClone(BaseNode* copy, BaseNode* parent, ISceneManager* sceneManager) const;

  // For classes whose setState also waits on parties that are not listed children: the
  // running setState of stateId completes once count reports have arrived.
  void expectChildStates(int32_t stateId, int32_t count) {
    pendingChildStates_.findOrInsert(stateId, 0).node->value = count;
  }
  // Forgets the current state without stopping it (the caller has stopped it).
  void forgetCurrentState() { currentState_ = nullptr; }

 private:
  // One child "SceneNode" element of a scene file; the reader stands on its start tag.
  void readChildElement(IXmlStreamReader& reader, const NodeFactory& factory);
  // Attaches the root of another scene file, loaded through the content manager.
  void attachFileChild(const WString& path);

  // Next states being started by ends that happened during their own start.
  Array<int32_t> nextStateChain_;
  // Pending children per state id of a running setState.
  Map<int32_t, int32_t> pendingChildStates_;

  int32_t name_ = -1;
  Matrix4 absoluteTransform_;
  Vector3d position_;
  Vector3d rotation_;
  Vector3d scale_{1.0f, 1.0f, 1.0f};
  Vector3d bounds_{100.0f, 100.0f, 0.0f};
  Vector2d pivotPoint_;
  Color absoluteColor_{0xFFFFFFFFu};
  Color tintColor_{0xFFFFFFFFu};
  bool transformDirty_ = true;
  bool colorDirty_ = true;
  BaseNode* parent_ = nullptr;
  Array<BaseNode*> children_;
  Map<int32_t, NodeState*> states_;
  int32_t defaultState_ = -1;
  NodeState* currentState_ = nullptr;
  ISceneManager* sceneManager_ = nullptr;
  ISceneNode* scene_ = nullptr;
  bool visible_ = true;
  bool canBeHit_ = true;
  bool ghost_ = false;
  bool childrenClipped_ = false;
};

// The node's children as they are now, each held: a walk over them survives handlers that add,
// remove or destroy children.
Array<RefPointer<BaseNode>> childSnapshot(const BaseNode& node);

}  // namespace yvo
