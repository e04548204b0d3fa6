/*
 * The loading-level scene's node class. Construction passes straight to GBaseSceneNode, and create
 * makes an instance from the context alone for the node factory. clone copies the node into this
 * same class under the given parent and scene manager. Both the class name and the type name are
 * the one static name.
 */
#include "game/shell/GLoadingLevelScene.h"

#include "engine/scene/IContent.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/level/GGameLevelScene.h"

namespace plimova {

GLoadingLevelScene::GLoadingLevelScene(const yvo::NodeCreationContext& context,
                                       yvo::BaseNode* parent, yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

GLoadingLevelScene::~GLoadingLevelScene() = default;

const yvo::WString& GLoadingLevelScene::className() {
  // Allocated once and never freed, so the returned reference stays valid for the program's
  // lifetime, including during static destruction.
  static const yvo::WString* name = new yvo::WString(u"GLoadingLevelScene");
  return *name;
}

// No parent or scene manager is given; the constructor's defaults apply.
yvo::BaseNode* GLoadingLevelScene::create(const yvo::NodeCreationContext& context) {
  return new GLoadingLevelScene(context);
}

yvo::BaseNode* GLoadingLevelScene::clone(yvo::BaseNode* parent,
                                         yvo::ISceneManager* sceneManager) const {
  return cloneAs<GLoadingLevelScene>(parent, sceneManager);
}

const yvo::WString& GLoadingLevelScene::getClassName() const {
  return className();
}

const yvo::WString& GLoadingLevelScene::getTypeName() const {
  return className();
}

}  // namespace plimova
