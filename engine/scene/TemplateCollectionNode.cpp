/*
 * Keeps a map from name id to template node over the collection's direct children, filled in
 * OnLoaded with one reference per registered template and released by the destructor. instantiate
 * rebuilds a root from a template: it stops every state in the root, destroys its children, drops
 * its states and then copies the template's children and states in.
 */
#include "engine/scene/TemplateCollectionNode.h"

#include "engine/foundation/Array.h"
#include "engine/foundation/RefCounted.h"

namespace yvo {

TemplateCollectionNode::TemplateCollectionNode(const NodeCreationContext& context, BaseNode* parent,
                                               ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager) {}

TemplateCollectionNode::~TemplateCollectionNode() {
  // The map is emptied before any template is released, so a release that destroys a node never
  // finds that node still registered.
  Array<BaseNode*> held;
  for (auto it = templates_.begin(); it != templates_.end(); ++it) held.append(it->value);
  templates_.clear();
  for (uint32_t i = 0; i < held.size(); ++i) held[i]->release();
}

BaseNode* TemplateCollectionNode::clone(BaseNode* parent, ISceneManager* sceneManager) const {
  return cloneAs<TemplateCollectionNode>(parent, sceneManager);
}

const WString& TemplateCollectionNode::getClassName() const {
  static const WString* name = new WString(u"TemplateCollectionNode");
  return *name;
}

const WString& TemplateCollectionNode::getTypeName() const {
  return TemplateCollectionNode::getClassName();
}

void TemplateCollectionNode::OnLoaded() {
  for (uint32_t i = 0; i < getChildCount(); ++i) {
    BaseNode* child = getChild(i);
    // findOrInsert keeps the first child of a name, and a reference is added only on insertion, so
    // each map entry holds exactly one.
    if (templates_.findOrInsert(child->getName(), child).inserted) child->addRef();
  }
}

BaseNode* TemplateCollectionNode::findTemplate(int32_t nameId) const {
  auto it = templates_.find(nameId);
  return it == templates_.end() ? nullptr : it->value;
}

bool TemplateCollectionNode::instantiate(int32_t nameId, BaseNode* root) const {
  if (!root) return false;
  // Stop handlers may detach or release root, the template or this collection.
  EventTargetGuard keepSelf(this);
  EventTargetGuard keepRoot(root);
  RefPointer<BaseNode> source;
  // -1 is never looked up; the retained reference keeps the template alive through the stop
  // handlers below.
  if (nameId != -1) source = RefPointer<BaseNode>::retain(findTemplate(nameId));
  // Emptying a root that is the template or lies inside it would destroy the template's own
  // content before it is copied: copy from a detached copy taken first.
  if (source && (source.get() == root || source->isAncestorOf(root))) {
    // The copy is made detached with root's scene manager, and it is dropped when source goes out
    // of scope.
    source = RefPointer<BaseNode>::adopt(source->clone(nullptr, root->getSceneManager()));
  }

  // A referenced snapshot, so stop handlers that remove children neither shift the loop nor free a
  // child it still visits.
  Array<RefPointer<BaseNode>> children;
  for (uint32_t i = 0; i < root->getChildCount(); ++i) {
    children.append(RefPointer<BaseNode>::retain(root->getChild(i)));
  }
  // Children's states are stopped before root's own, and both before anything is destroyed.
  for (uint32_t i = 0; i < children.size(); ++i) children[i]->stopAllStates(false);
  root->stopAllStates(false);
  root->destroyChildren();
  root->releaseStates();

  if (nameId == -1) return true;
  // An unknown name answers false with root already emptied.
  if (!source) return false;
  source->copyChildrenAndStatesTo(*root);
  return true;
}

}  // namespace yvo
