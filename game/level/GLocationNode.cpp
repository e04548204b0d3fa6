#include "game/level/GLocationNode.h"

namespace plimova {

GLocationNode::GLocationNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                             yvo::ISceneManager* sceneManager)
    : GObjectNode(context, parent, sceneManager) {}

GLocationNode::~GLocationNode() = default;

yvo::BaseNode* GLocationNode::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GLocationNode>(parent, sceneManager);
}

const yvo::WString& GLocationNode::getClassName() const {
  static const yvo::WString* name = new yvo::WString(u"GLocationNode");
  return *name;
}

const yvo::WString& GLocationNode::getTypeName() const {
  return GLocationNode::getClassName();
}

}  // namespace plimova
