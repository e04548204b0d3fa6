/*
 * A hint panel that, once loaded, finds its parts among its direct children by name: the "Title"
 * and "Text" texts and the three arrows. It then hides itself.
 */
#include "game/widgets/GHintNode.h"

#include "engine/widgets/TextNode.h"
#include "game/widgets/SceneLookups.h"

namespace plimova {

GHintNode::GHintNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                     yvo::ISceneManager* sceneManager)
    : BaseNode(context, parent, sceneManager) {}

GHintNode::~GHintNode() = default;

const yvo::WString& GHintNode::className() {
  static const yvo::WString* name = new yvo::WString(u"GHintNode");
  return *name;
}

yvo::BaseNode* GHintNode::create(const yvo::NodeCreationContext& context) {
  return new GHintNode(context);
}

yvo::BaseNode* GHintNode::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GHintNode>(parent, sceneManager);
}

const yvo::WString& GHintNode::getClassName() const {
  return className();
}

const yvo::WString& GHintNode::getTypeName() const {
  return className();
}

// Only direct children are searched, and the texts must be TextNodes. The panel is hidden after
// loading, whatever visibility the scene file gave it.
void GHintNode::OnLoaded() {
  titleText_ = directChildOfKind<yvo::TextNode>(this, "Title");
  bodyText_ = directChildOfKind<yvo::TextNode>(this, "Text");
  arrow_ = directChild(this, "Arrow");
  arrowLeft_ = directChild(this, "ArrowL");
  arrowRight_ = directChild(this, "ArrowR");
  setVisible(false);
}

}  // namespace plimova
