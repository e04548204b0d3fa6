/*
 * A scene-graph node that holds one reference to each listed child, keeps its own placement, tint
 * and flags, and offers them as named properties through one shared table of setter and getter
 * rows. Loading reads a SceneNode element's Properties, States and nested SceneNode children,
 * including children pulled in from other files, and guards against files that include themselves
 * and against deep nesting; saving writes only the properties that differ from their defaults.
 * Setters only mark the transform or colour dirty, and prepareToCollect recomputes the absolute
 * values for the whole subtree before rendering. A node with ChildrenClipped draws its own
 * children inside a scissor rectangle. Events go through a message map whose handlers defined here
 * all return false.
 */
#include "engine/scene/BaseNode.h"

#include <cmath>

#include "engine/device/content/CContentManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/files/IXmlStreamWriter.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataColor.h"
#include "engine/foundation/CPropertyDataNumeric.h"
#include "engine/foundation/CPropertyDataString.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/Rect.h"
#include "engine/scene/BaseNodeInternal.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ISceneNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/NodeState.h"
#include "engine/video/CQuadBatcher.h"
#include "engine/video/IVideoDriver.h"

namespace yvo {

namespace {

// Degrees times this give radians; getRelativeTransform uses it on the rotation angles.
constexpr float kDegreesToRadians = 0.017453292f;
// Tolerance for each component when deciding whether a vector property differs from its default or
// from identity scale.
constexpr float kVectorTolerance = 1e-6f;

// The property rows get the holder they are applied to; these casts assume that holder is a
// BaseNode.
BaseNode& nodeOf(IPropertyHolder& holder) {
  return static_cast<BaseNode&>(holder);
}
const BaseNode& nodeOf(const IPropertyHolder& holder) {
  return static_cast<const BaseNode&>(holder);
}

// A value that is missing or not of the colour kind gives Color(0u) rather than leaving the tint
// unchanged.
Color colorOf(const CPropertyData* value) {
  const auto* data = kind_cast<CPropertyDataColor>(value);
  return data ? data->getValue() : Color(0u);
}

bool differs(const Vector3d& value, const Vector3d& reference) {
  return !value.equals(reference, kVectorTolerance);
}

const WString kSceneNodeTag(u"SceneNode");
const WString kPropertiesTag(u"Properties");
const WString kStatesTag(u"States");

// Scene nodes nested deeper than this are not made: mismatched end tags can keep the XML
// reader's own depth low while every start tag would still recurse here.
constexpr int32_t kMaxNodeNesting = 256;
// Depth of nested child reads now in progress; readChildElement raises it around each child's
// readFromXml.
int32_t nodeNesting = 0;

// Scene files being loaded as "File" children, so a file that includes itself, directly or
// through others, ends instead of recursing without end.
Array<WString>& filesBeingLoaded() {
  // Allocated once and never freed, so it still exists for loads that happen late at exit.
  static Array<WString>* files = new Array<WString>();
  return *files;
}

// Passes over the rest of a "SceneNode" element whose start tag was just read.
void skipSceneNodeElement(IXmlStreamReader& reader) {
  // A self-closing start tag has no content to pass over.
  if (reader.isSelfClosing()) return;
  int32_t open = 1;
  while (reader.readNext()) {
    const XmlNodeKind kind = reader.nodeKind();
    // Only SceneNode tags move the count, so other elements inside are passed over without
    // tracking them.
    if (reader.tagName() != kSceneNodeTag) continue;
    if (kind == XmlNodeKind::Element && !reader.isSelfClosing()) {
      ++open;
    } else if (kind == XmlNodeKind::ElementEnd && --open == 0) {
      return;
    }
  }
}

}  // namespace

BaseNode::BaseNode(const NodeCreationContext& context, BaseNode* parent,
                   ISceneManager* sceneManager)
    : IContent(context), sceneManager_(sceneManager) {
  // The node's category bits are added to whatever the base class set.
  setCategoryMask(getCategoryMask() | kCategoryMask);
  // addChild takes its own reference, so the reference from construction still belongs to the
  // creator; finishClone and readChildElement release it afterwards.
  if (parent) parent->addChild(this);
}

BaseNode::~BaseNode() {
  // Children are released before the states.
  destroyChildren();
  releaseStates();
}

// Properties.

const PropertyTable& BaseNode::getPropertyTable() const {
  return propertyTable();
}

// The table is built once from the empty table. Each row pairs a name with a setter that goes
// through the node's own setter, so dirty flags are set, and a getter that wraps the current
// value.
const PropertyTable& BaseNode::propertyTable() {
  static const PropertyTable* table = PropertyTable::derive(
      PropertyTable::empty(),
      {
          {"Name",
           [](IPropertyHolder& h, const CPropertyData* v) {
             nodeOf(h).setName(getPropertyNameId(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataString::create(nodeOf(h).getName());
           }},
          {"Visible",
           [](IPropertyHolder& h, const CPropertyData* v) {
             nodeOf(h).setVisible(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(nodeOf(h).isVisible());
           }},
          {"Position",
           [](IPropertyHolder& h, const CPropertyData* v) {
             nodeOf(h).setPosition(getPropertyVector3d(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataVector3d::create(nodeOf(h).getPosition());
           }},
          {"Rotation",
           [](IPropertyHolder& h, const CPropertyData* v) {
             nodeOf(h).setRotation(getPropertyVector3d(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataVector3d::create(nodeOf(h).getRotation());
           }},
          {"Scale",
           [](IPropertyHolder& h, const CPropertyData* v) {
             nodeOf(h).setScale(getPropertyVector3d(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataVector3d::create(nodeOf(h).getScale());
           }},
          {"Bounds",
           [](IPropertyHolder& h, const CPropertyData* v) {
             nodeOf(h).setBounds(getPropertyVector3d(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataVector3d::create(nodeOf(h).getBounds());
           }},
          {"PivotPoint",
           [](IPropertyHolder& h, const CPropertyData* v) {
             nodeOf(h).setPivotPoint(getPropertyVector2d(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataVector2d::create(nodeOf(h).getPivotPoint());
           }},
          {"TintColor",
           [](IPropertyHolder& h, const CPropertyData* v) { nodeOf(h).setTintColor(colorOf(v)); },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataColor::create(nodeOf(h).getTintColor());
           }},
          {"DefaultState",
           [](IPropertyHolder& h, const CPropertyData* v) {
             nodeOf(h).setDefaultState(getPropertyNameId(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataString::create(nodeOf(h).getDefaultState());
           }},
          {"ChildrenClipped",
           [](IPropertyHolder& h, const CPropertyData* v) {
             nodeOf(h).setChildrenClipped(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(nodeOf(h).isChildrenClipped());
           }},
          {"CanBeHit",
           [](IPropertyHolder& h, const CPropertyData* v) {
             nodeOf(h).setCanBeHit(getPropertyBool(v));
           },
           [](const IPropertyHolder& h) -> PropertyPointer {
             return CPropertyDataBool::create(nodeOf(h).canBeHit());
           }},
      });
  return *table;
}

void BaseNode::getProperties(CPropertyBag& bag) const {
  // Only values that differ from the defaults are written: no name, zero position and rotation,
  // scale 1, bounds 100 by 100 by 0, zero pivot, all-ones tint, visible, no default state, not
  // clipped, can be hit.
  if (name_ != -1) bag.addString("Name", NameRegistry::getName(name_));
  if (differs(position_, Vector3d())) bag.addVector3d("Position", position_);
  if (differs(rotation_, Vector3d())) bag.addVector3d("Rotation", rotation_);
  // Because differs allows 1e-6 per component, a scale of (1, 1, 1.0000005) counts as the default
  // and is not written.
  if (differs(scale_, Vector3d(1.0f, 1.0f, 1.0f))) bag.addVector3d("Scale", scale_);
  if (differs(bounds_, Vector3d(100.0f, 100.0f, 0.0f))) bag.addVector3d("Bounds", bounds_);
  if (pivotPoint_.x != 0.0f || pivotPoint_.y != 0.0f) bag.addVector2d("PivotPoint", pivotPoint_);
  if (tintColor_ != Color(0xFFFFFFFFu)) bag.addColor("TintColor", tintColor_);
  if (!visible_) bag.addBool("Visible", false);
  if (defaultState_ != -1) bag.addString("DefaultState", NameRegistry::getName(defaultState_));
  if (childrenClipped_) bag.addBool("ChildrenClipped", true);
  if (!canBeHit_) bag.addBool("CanBeHit", false);
}

void BaseNode::setProperties(const CPropertyBag& bag) {
  // The base rows' setters, so a bag and an action store the same zero for a wrong kind.
  static const char* const kNames[] = {"Name",         "Position",   "Rotation",       "Scale",
                                       "Bounds",       "PivotPoint", "TintColor",      "Visible",
                                       "DefaultState", "CanBeHit",   "ChildrenClipped"};
  const PropertyTable& table = propertyTable();
  for (const char* name : kNames) {
    const int32_t index = bag.indexOf(name);
    // A name the bag does not hold leaves that field as it is.
    if (index < 0) continue;
    // The value goes through the same setter row that an action would use, so dirty flags are set
    // here as well.
    table.set(*this, table.find(name), bag.getValueAt(static_cast<uint32_t>(index)).get());
  }
}

// Class, content and slots kept by the scene file code.

const WString& BaseNode::getClassName() const {
  static const WString* name = new WString(u"BaseNode");
  return *name;
}

const WString& BaseNode::getTypeName() const {
  return BaseNode::getClassName();
}

IContent* BaseNode::clone() const {
  // The IContent copy has no parent and no scene manager.
  return clone(nullptr, nullptr);
}

BaseNode* BaseNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<BaseNode>(parent, sceneManager);
}

BaseNode* BaseNode::finishClone(BaseNode* copy, BaseNode* parent,
                                ISceneManager* sceneManager) const {
  // The fields, children and states are copied before OnLoaded, so OnLoaded sees the finished
  // copy.
  copy->copyFrom(*this, sceneManager);
  copy->OnLoaded();
  // With no parent, the caller keeps the reference from construction.
  if (!parent) return copy;
  // The parent's reference stands in for the constructor's. A copy that left during its own
  // start is held by no one: it is gone, not kept for a caller who never holds it.
  const bool orphan = copy->parent_ != parent && copy->getRefCount() == 1;
  copy->release();
  return orphan ? nullptr : copy;
}

void BaseNode::copyFrom(const BaseNode& source, ISceneManager*) {
  name_ = source.name_;
  // The cached absolute transform is copied as well, but the dirty flags, parent, scene manager
  // and ghost flag are not.
  absoluteTransform_ = source.absoluteTransform_;
  position_ = source.position_;
  rotation_ = source.rotation_;
  scale_ = source.scale_;
  bounds_ = source.bounds_;
  pivotPoint_ = source.pivotPoint_;
  tintColor_ = source.tintColor_;
  visible_ = source.visible_;
  canBeHit_ = source.canBeHit_;
  childrenClipped_ = source.childrenClipped_;
  defaultState_ = source.defaultState_;
  // The source copies its children and states into this node, and copyChildrenAndStatesTo deals
  // with a copy into the source's own subtree.
  source.copyChildrenAndStatesTo(*this);
}

void BaseNode::copyChildrenAndStatesTo(BaseNode& target) const {
  // Copying a node into itself or into its own subtree would clone the clones it adds, for
  // ever: such a copy is taken from a detached copy of the source.
  if (this == &target || isAncestorOf(&target)) {
    auto detached = RefPointer<BaseNode>::adopt(clone(nullptr, target.sceneManager_));
    detached->copyChildrenAndStatesTo(target);
    return;
  }
  // The source children are retained in a separate list, skipping ghosts, so the loop does not
  // depend on children_ staying the same while clones are made and loaded.
  Array<RefPointer<BaseNode>> children;
  for (uint32_t i = 0; i < children_.size(); ++i) {
    if (!children_[i]->ghost_) children.append(RefPointer<BaseNode>::retain(children_[i]));
  }
  for (uint32_t i = 0; i < children.size(); ++i) {
    // Each clone is made with the target as parent, so it is added there; the returned pointer is
    // not needed.
    children[i]->clone(&target, target.sceneManager_);
  }
  // States are copied after all children.
  copyStatesTo(target);
}

bool BaseNode::readFromXml(IXmlStreamReader* reader, const NodeFactory* factory) {
  // With no factory given, the engine's shared node factory is used.
  if (!factory) factory = CEngineServices::getInstance()->getNodeFactory();
  EventTargetGuard self(this);
  bool ended = false;
  // The loop runs until the first SceneNode end tag that reaches this level. Nested SceneNode end
  // tags are used up by child reads or by skipSceneNodeElement, so that first one closes this
  // node.
  while (reader && reader->readNext()) {
    const XmlNodeKind kind = reader->nodeKind();
    if (kind == XmlNodeKind::ElementEnd) {
      if (reader->tagName() == kSceneNodeTag) {
        ended = true;
        break;
      }
      continue;
    }
    if (kind != XmlNodeKind::Element) continue;
    const WString& tag = reader->tagName();
    if (tag == kPropertiesTag) {
      // The bag reads the whole Properties element first, and only then are its values applied.
      CPropertyBag bag(getContext().contentManager);
      bag.readXml(reader);
      setProperties(bag);
    } else if (tag == kStatesTag) {
      readStates(*reader, factory);
    } else if (tag == kSceneNodeTag) {
      readChildElement(*reader, *factory);
    }
    // Any other element is passed over without its content: what it holds is read as if it
    // stood in the node.
  }
  // OnLoaded runs even when the document ends early; the return value tells the caller whether the
  // end tag was found.
  OnLoaded();
  return ended;
}

void BaseNode::readChildElement(IXmlStreamReader& reader, const NodeFactory& factory) {
  // A non-empty File attribute takes priority over every other attribute of the element.
  const WString file = reader.attributeText(u"File");
  if (file.size() > 0) {
    attachFileChild(file);
    // Such an element has no content; any it has would otherwise end this node early.
    skipSceneNodeElement(reader);
    return;
  }
  // Example: at 256 levels of nested reads, the next non-file child element is logged and skipped,
  // so each further nesting level costs no recursion.
  if (nodeNesting >= kMaxNodeNesting) {
    CLogWriter::getInstance()->log(String("Scene file: nodes nested deeper than ") +
                                       String(kMaxNodeNesting) + " levels are skipped",
                                   3);
    skipSceneNodeElement(reader);
    return;
  }
  const NodeCreationContext context(getContext().contentManager, -1);
  const WString classOverride = reader.attributeText(u"ClassOverride");
  BaseNode* child = nullptr;
  // ClassOverride is tried first, and the Type attribute is used when it is empty or names no
  // class the factory can make.
  if (classOverride.size() > 0) child = factory.createNode(classOverride, context);
  if (!child) child = factory.createNode(reader.attributeText(u"Type"), context);
  if (!child) {
    // An element of no known class is dropped whole, so its end tag does not end this node.
    skipSceneNodeElement(reader);
    return;
  }
  // The child is attached before it reads its content, so it already has its parent, scene manager
  // and scene while loading.
  addChild(child);
  if (reader.isSelfClosing()) {
    child->OnLoaded();
  } else {
    ++nodeNesting;
    child->readFromXml(&reader, &factory);
    --nodeNesting;
  }
  // addChild took the parent's reference, so dropping the creation reference leaves the parent as
  // the only holder from this code.
  child->release();
}

void BaseNode::attachFileChild(const WString& path) {
  CContentManager* manager = getContext().contentManager;
  if (!manager) return;
  // The resolved path is compared, so two different spellings of one file are still caught as
  // including themselves.
  const WString resolved = manager->resolvePath(path);
  Array<WString>& loading = filesBeingLoaded();
  for (uint32_t i = 0; i < loading.size(); ++i) {
    if (loading[i] == resolved) {
      CLogWriter::getInstance()->log(
          String("Scene file: ") + String(resolved.c_str()) + " includes itself", 3);
      return;
    }
  }
  // The path stays in the list only while the load runs and is taken out before the result is
  // checked, so a failed load does not block later loads.
  loading.append(resolved);
  IContent* content = manager->load(kContentType, path, true);
  loading.erase(loading.size() - 1);
  if (!content) return;
  // Content of another type is released and dropped, so only scene nodes are added as children.
  if (content->getTypeCode() != kContentType) {
    content->release();
    return;
  }
  auto* node = static_cast<BaseNode*>(content);
  addChild(node);
  // As with parsed children, addChild holds the reference and the one from loading is released.
  node->release();
}

bool BaseNode::writeToXml(IXmlStreamWriter* writer) {
  // Ghost nodes and a missing writer write nothing and give false.
  if (!writer || ghost_) return false;
  writer->openTagWithPairs(kSceneNodeTag.c_str(), false, u"Type", getClassName().c_str());
  writer->emitNewline();
  CPropertyBag bag(getContext().contentManager);
  getProperties(bag);
  // An empty Properties element is not written when every value is at its default.
  if (bag.getCount() > 0) bag.writeXml(writer);
  writeStates(*writer);
  // Children are written in list order; ghost children are never listed, so none is written.
  for (uint32_t i = 0; i < children_.size(); ++i) children_[i]->writeToXml(writer);
  writer->closeTag(kSceneNodeTag.c_str());
  writer->emitNewline();
  return true;
}

// Events.

const MessageMap& BaseNode::getMessageMap() {
  // Built once from IEventTarget's map; entries are matched by event type, or by a numeric id for
  // 41 and 70, and each handler defined in this file returns false.
  static const MessageMap* map = MessageMap::derive(
      IEventTarget::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(BaseNode, CEventNodeSceneActivated, OnSceneActivated),
          YVO_MESSAGE_ENTRY(BaseNode, CEventNodeTemplatesChanged, OnTemplatesChanged),
          YVO_MESSAGE_ENTRY_ID(BaseNode, 41, OnReservedEvent41),
          YVO_MESSAGE_ENTRY_ID(BaseNode, 70, OnReservedEvent70),
          YVO_MESSAGE_ENTRY(BaseNode, CEventActionFinished, OnActionFinished),
          YVO_MESSAGE_ENTRY(BaseNode, CEventStateStarted, OnStateStarted),
          YVO_MESSAGE_ENTRY(BaseNode, CEventStateFinished, OnStateFinished),
          YVO_MESSAGE_ENTRY(BaseNode, CEventNodeChildStateFinished, OnChildStateFinished),
          YVO_MESSAGE_ENTRY(BaseNode, CEventNodeStateComplete, OnStateComplete),
      });
  return *map;
}

bool BaseNode::onEvent(CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

bool BaseNode::sendToParent(int32_t mode, CEvent* event) {
  return sendToParentTarget(parent_, mode, event);
}

bool BaseNode::sendToChildren(int32_t mode, CEvent* event) {
  return sendToChildList(children_, mode, event);
}

void BaseNode::postEvent(IEventTarget* receiver, int32_t mode, CEvent* event) {
  // The event is dropped without notice when there is no scene manager, no receiver or no event,
  // or when the receiver does not accept it.
  if (!sceneManager_ || !receiver || !event || !receiver->accepts(event)) return;
  sceneManager_->postEvent(receiver, mode, event);
}

void BaseNode::postEventToParent(int32_t mode, CEvent* event) {
  if (parent_) postEvent(parent_, mode, event);
}

bool BaseNode::OnSceneActivated(CEventNodeSceneActivated*) {
  return false;
}
bool BaseNode::OnTemplatesChanged(CEventNodeTemplatesChanged*) {
  return false;
}
bool BaseNode::OnReservedEvent41(CEvent*) {
  return false;
}
bool BaseNode::OnReservedEvent70(CEvent*) {
  return false;
}
bool BaseNode::OnActionFinished(CEventActionFinished*) {
  return false;
}
bool BaseNode::OnStateStarted(CEventStateStarted*) {
  return false;
}
bool BaseNode::OnStateComplete(CEventNodeStateComplete*) {
  return false;
}

// Tree.

void BaseNode::addChild(BaseNode* child) {
  // Adopting an ancestor would close a loop that every walk of the tree would follow forever.
  if (!child || child == this || child->isAncestorOf(this)) return;
  // The reference is taken before the old parent's removeChild drops its own, so a child held only
  // by that parent survives the move.
  child->addRef();
  if (child->parent_) child->parent_->removeChild(child);
  // A ghost child gets this node as its parent and takes on its scene manager, but is not listed.
  if (!child->ghost_) children_.append(child);
  child->parent_ = this;
  // This passes the manager and scene down the child's subtree, and a non-null scene restarts the
  // child's default state.
  child->setSceneManager(sceneManager_, scene_);
}

void BaseNode::insertChildAfter(BaseNode* child, BaseNode* sibling) {
  if (!child || child == this || child->isAncestorOf(this)) return;
  child->addRef();
  if (child->parent_) child->parent_->removeChild(child);
  child->parent_ = this;
  child->setSceneManager(sceneManager_, scene_);
  if (child->ghost_) return;
  // A null sibling puts the child first, and a sibling that is not listed puts it last. Example:
  // for [A, B, C] and sibling B the index is 2, giving [A, B, child, C].
  uint32_t index = 0;
  if (sibling) {
    index = children_.size();
    for (uint32_t i = 0; i < children_.size(); ++i) {
      if (children_[i] == sibling) {
        index = i + 1;
        break;
      }
    }
  }
  children_.insert(child, index);
}

bool BaseNode::removeChild(BaseNode* child) {
  // Only listed children are found; a ghost child, which is never listed, gives false here.
  if (!child) return false;
  for (uint32_t i = 0; i < children_.size(); ++i) {
    if (children_[i] != child) continue;
    children_.erase(i);
    child->parent_ = nullptr;
    child->setSceneManager(nullptr, nullptr);
    child->release();
    return true;
  }
  return false;
}

void BaseNode::swapChildren(uint32_t first, uint32_t second) {
  // An index out of range, or two equal indices, leaves the list unchanged.
  if (first >= children_.size() || second >= children_.size() || first == second) return;
  BaseNode* held = children_[first];
  children_[first] = children_[second];
  children_[second] = held;
}

void BaseNode::setParent(BaseNode* parent) {
  // The node holds itself across the move, so the old parent's release cannot free it in the
  // middle.
  addRef();
  if (parent_) parent_->removeChild(this);
  parent_ = parent;
  // addChild sees parent_ already set to parent and calls removeChild there, which does not find
  // the node and changes nothing, before the node is appended.
  if (parent) parent->addChild(this);
  release();
}

void BaseNode::destroyChildren() {
  // The list is moved out first, so children_ is already empty while each child is released and
  // possibly destroyed.
  Array<BaseNode*> children(std::move(children_));
  children_ = Array<BaseNode*>();
  for (uint32_t i = 0; i < children.size(); ++i) {
    BaseNode* child = children[i];
    child->parent_ = nullptr;
    // A child that others still hold must not keep pointing at this node's manager and scene.
    child->setSceneManager(nullptr, nullptr);
    child->release();
  }
}

BaseNode* BaseNode::getChild(uint32_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

bool BaseNode::isAncestorOf(const BaseNode* node) const {
  if (!node) return false;
  // Only proper ancestors count: the walk starts at the node's parent, so a node is not its own
  // ancestor.
  for (const BaseNode* up = node->parent_; up; up = up->parent_) {
    if (up == this) return true;
  }
  return false;
}

BaseNode* BaseNode::findChildByName(int32_t nameId, int32_t depth) const {
  // -1 is "no name": unnamed children never answer it.
  if (nameId == -1) return nullptr;
  // Depth 1 searches direct children only, and each higher value allows one more level. Depth -1
  // and depth 0 both keep their value in the recursion, so they search the whole subtree; anything
  // below -1 is treated as 1.
  if (depth < -1) depth = 1;
  for (uint32_t i = 0; i < children_.size(); ++i) {
    // All direct children are checked before any descent, so a nearer match wins over a deeper
    // one. Example: with depth 2, children are checked first and then each child's children with
    // depth 1.
    if (children_[i]->name_ == nameId) return children_[i];
  }
  if (depth == 1) return nullptr;
  const int32_t next = depth > 1 ? depth - 1 : depth;
  for (uint32_t i = 0; i < children_.size(); ++i) {
    if (BaseNode* found = children_[i]->findChildByName(nameId, next)) return found;
  }
  return nullptr;
}

BaseNode* BaseNode::findNodeAt(const Vector2d& point) {
  // A hidden or unhittable node hides its whole subtree from hits.
  if (!visible_ || !canBeHit_) return nullptr;
  // The node is tested before its children; hitTest gives false here, so a plain BaseNode answers
  // only through its children.
  if (hitTest(point)) return this;
  for (uint32_t i = 0; i < children_.size(); ++i) {
    BaseNode* child = children_[i];
    if (!child->visible_ || !child->canBeHit_) continue;
    if (BaseNode* found = child->findNodeAt(point)) return found;
  }
  return nullptr;
}

BaseNode* BaseNode::findChildAt(const Vector2d& point) {
  // Children are tried from the last one back, and the direct child whose subtree holds the hit is
  // returned, not the deeper node.
  for (uint32_t i = children_.size(); i-- > 0;) {
    if (children_[i]->findNodeAt(point)) return children_[i];
  }
  return nullptr;
}

void BaseNode::setSceneManager(ISceneManager* sceneManager, ISceneNode* scene) {
  sceneManager_ = sceneManager;
  scene_ = scene;
  // Restarting the default state may change the children, so they are copied into a retained
  // snapshot after it.
  if (scene) restartDefaultState();
  const Array<RefPointer<BaseNode>> children = childSnapshot(*this);
  for (uint32_t i = 0; i < children.size(); ++i) {
    // A child that was moved elsewhere meanwhile keeps the manager of its new parent.
    if (children[i]->parent_ == this) children[i]->setSceneManager(sceneManager, scene);
  }
}

// Placement and colour.

void BaseNode::setPosition(const Vector3d& position) {
  position_ = position;
  // The absolute transform is recomputed only when the node is next prepared for rendering.
  transformDirty_ = true;
}
void BaseNode::setRotation(const Vector3d& rotation) {
  rotation_ = rotation;
  transformDirty_ = true;
}
void BaseNode::setScale(const Vector3d& scale) {
  scale_ = scale;
  transformDirty_ = true;
}
void BaseNode::setBounds(const Vector3d& bounds) {
  bounds_ = bounds;
  transformDirty_ = true;
}
void BaseNode::setPivotPoint(const Vector2d& pivotPoint) {
  pivotPoint_ = pivotPoint;
  transformDirty_ = true;
}
void BaseNode::setTintColor(Color color) {
  tintColor_ = color;
  // The absolute colour is recomputed the same way, at the next prepareToCollect.
  colorDirty_ = true;
}

// Rotation angles are in degrees about x, y and z; the rotation fills entries 0..10 and the
// position fills 12..14. Example: rotation (0, 0, 90) gives m[0] = 0, m[1] = 1, m[4] = -1, m[5] =
// 0.
Matrix4 BaseNode::getRelativeTransform() const {
  const float ax = rotation_.x * kDegreesToRadians;
  const float ay = rotation_.y * kDegreesToRadians;
  const float az = rotation_.z * kDegreesToRadians;
  const float cx = std::cos(ax), sx = std::sin(ax);
  const float cy = std::cos(ay), sy = std::sin(ay);
  const float cz = std::cos(az), sz = std::sin(az);
  Matrix4 m;
  m[0] = cy * cz;
  m[1] = cy * sz;
  m[2] = -sy;
  m[4] = sx * sy * cz - cx * sz;
  m[5] = sx * sy * sz + cx * cz;
  m[6] = sx * cy;
  m[8] = cx * sy * cz + sx * sz;
  m[9] = cx * sy * sz - sx * cz;
  m[10] = cx * cy;
  m[12] = position_.x;
  m[13] = position_.y;
  m[14] = position_.z;
  // Scale applies to the point before the rotation: it scales the rows of the rotation.
  if (differs(scale_, Vector3d(1.0f, 1.0f, 1.0f))) {
    const float s[3] = {scale_.x, scale_.y, scale_.z};
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) m[row * 4 + column] *= s[row];
    }
  }
  // The pivot comes off before anything else.
  if (pivotPoint_.x != 0.0f || pivotPoint_.y != 0.0f) {
    const float px = -pivotPoint_.x;
    const float py = -pivotPoint_.y;
    const float r0 = m[0], r1 = m[1], r2 = m[2], r4 = m[4], r5 = m[5], r6 = m[6];
    // The pivot is moved through the scaled rotation rows so that it lands on the position.
    // Example: no rotation, scale 2 and pivot (10, 0) add -20 to m[12], so the point (10, 0) maps
    // to 2 * 10 - 20 plus the position.
    m[12] += px * r0 + py * r4;
    m[13] += px * r1 + py * r5;
    m[14] += px * r2 + py * r6;
  }
  return m;
}

void BaseNode::updateAbsoluteTransform() {
  const Matrix4 relative = getRelativeTransform();
  if (!parent_) {
    absoluteTransform_ = relative;
  } else {
    const Matrix4& p = parent_->absoluteTransform_;
    // An identity on either side needs no multiplication, and the other matrix is taken as it is.
    if (p.isIdentity()) {
      absoluteTransform_ = relative;
    } else if (relative.isIdentity()) {
      absoluteTransform_ = p;
    } else {
      // A flat affine map: only the plane's part and the depth offset are composed.
      const Matrix4& r = relative;
      Matrix4& a = absoluteTransform_;
      a[0] = p[0] * r[0] + p[4] * r[1];
      a[1] = p[1] * r[0] + p[5] * r[1];
      a[4] = p[0] * r[4] + p[4] * r[5];
      a[5] = p[1] * r[4] + p[5] * r[5];
      a[12] = p[0] * r[12] + p[4] * r[13] + p[12];
      a[13] = p[1] * r[12] + p[5] * r[13] + p[13];
      a[14] = p[14] + r[14];
    }
  }
  // Children are recomputed whatever their own flags say, because their parent's matrix has
  // changed.
  for (uint32_t i = 0; i < children_.size(); ++i) children_[i]->updateAbsoluteTransform();
  transformDirty_ = false;
}

void BaseNode::updateAbsoluteColor() {
  // The parent's absolute colour is combined with this node's tint through modulate; a root uses
  // its tint as it is.
  absoluteColor_ = parent_ ? parent_->absoluteColor_.modulate(tintColor_) : tintColor_;
  for (uint32_t i = 0; i < children_.size(); ++i) children_[i]->updateAbsoluteColor();
  colorDirty_ = false;
}

// Drawing and hits.

bool BaseNode::prepareToCollect() {
  // A hidden node is not updated, and its dirty flags stay set until it is collected while
  // visible.
  if (!visible_) return false;
  if (transformDirty_) updateAbsoluteTransform();
  if (colorDirty_) updateAbsoluteColor();
  return true;
}

void BaseNode::collectChildRenderables(RenderList& list) {
  for (uint32_t i = 0; i < children_.size(); ++i) children_[i]->collectRenderables(list);
}

void BaseNode::collectRenderables(RenderList& list) {
  if (!prepareToCollect()) return;
  // A clipped group adds one entry for itself, at its absolute depth m[14], and its children are
  // collected later in draw. An empty group adds nothing, and an unclipped node adds only its
  // children's entries.
  if (childrenClipped_) {
    // The group draws its children itself, clipped.
    if (!children_.empty()) list.append(RenderEntry{this, absoluteTransform_[14], 0});
    return;
  }
  collectChildRenderables(list);
}

void BaseNode::draw(IVideoDriver* driver, const Rect*) {
  // Only a clipped group draws anything here; the rect argument is not used, and children are
  // drawn with none.
  if (!childrenClipped_ || !driver) return;
  RenderList list;
  collectChildRenderables(list);
  // Entries are sorted with depth sorting only when a scene manager exists and asks for it.
  sortRenderEntries(list, sceneManager_ && sceneManager_->isDepthSorting());
  if (list.empty()) return;
  // The scissor area runs from the node's transformed origin to its transformed bounds corner.
  Vector3d topLeft(0.0f, 0.0f, 0.0f);
  Vector3d bottomRight = bounds_;
  absoluteTransform_.transformPoint(topLeft);
  absoluteTransform_.transformPoint(bottomRight);
  const Rect area(saturateToInt(topLeft.x), saturateToInt(topLeft.y), saturateToInt(bottomRight.x),
                  saturateToInt(bottomRight.y));
  // Flushing before and after means quads queued outside the group are not drawn with its scissor,
  // and the group's quads are not drawn after the scissor is off.
  if (CQuadBatcher* batcher = driver->getQuadBatcher()) batcher->flush();
  driver->setScissorRect(area);
  driver->enableScissor(true);
  for (uint32_t i = 0; i < list.size(); ++i) list[i].node->draw(driver, nullptr);
  driver->enableScissor(false);
  if (CQuadBatcher* batcher = driver->getQuadBatcher()) batcher->flush();
}

bool BaseNode::isPointInside(const Vector2d& point) {
  Vector3d local(point.x, point.y, 0.0f);
  Matrix4 inverse;
  // When the transform has no inverse, the point is used as it was given.
  if (absoluteTransform_.getInverse(inverse)) inverse.transformPoint(local);
  // The test is strict, so points on an edge are outside. Example: with bounds (100, 100), the
  // local point (50, 50) is inside and (0, 50) is not.
  return local.x > 0.0f && local.x < bounds_.x && local.y > 0.0f && local.y < bounds_.y;
}

bool BaseNode::hitTest(const Vector2d&) {
  return false;
}

// Each child is retained, so the list stays valid while the node's own children list changes
// during a walk over it.
Array<RefPointer<BaseNode>> childSnapshot(const BaseNode& node) {
  Array<RefPointer<BaseNode>> children;
  for (uint32_t i = 0; i < node.getChildCount(); ++i) {
    children.append(RefPointer<BaseNode>::retain(node.getChild(i)));
  }
  return children;
}

}  // namespace yvo
