/*
 * Wires the credits scene's controls to a single backward navigation. A BackButton click, the Esc
 * key and the Enter key each go back to the NavBackToSlide state. The scene claims its own
 * entering transition without any setup of its own.
 */
#include "game/menus/GCreditsScene.h"

#include "engine/device/core/CEventInput.h"
#include "engine/scene/CEventNode.h"
#include "game/widgets/SceneLookups.h"
#include "platform/Keyboard.h"

namespace plimova {

GCreditsScene::GCreditsScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                             yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

GCreditsScene::~GCreditsScene() = default;

const yvo::WString& GCreditsScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GCreditsScene");
  return *name;
}

yvo::BaseNode* GCreditsScene::create(const yvo::NodeCreationContext& context) {
  return new GCreditsScene(context);
}

yvo::BaseNode* GCreditsScene::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GCreditsScene>(parent, sceneManager);
}

const yvo::WString& GCreditsScene::getClassName() const {
  return className();
}

const yvo::WString& GCreditsScene::getTypeName() const {
  return className();
}

void GCreditsScene::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  GBaseSceneNode::copyFrom(source, sceneManager);
}

void GCreditsScene::OnLoaded() {
  // Nothing to bind: the credits are the scene file's own pictures and texts.
  findChildByName(nameId("Scene"), 1);
}

bool GCreditsScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  // Claims the transition only when this scene is the one being entered.
  return event->toScene == this;
}

bool GCreditsScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (GBaseSceneNode::OnClickFinishedNotify(event)) return true;
  if (!event->node || event->node->getName() != nameId("BackButton")) return false;
  // Looked up once, on first use, and kept for later clicks; the key handler keeps its own copy of
  // the same id.
  static const int32_t toSlide = nameId("NavBackToSlide");
  goBack(0, stateNavBackFrom(), toSlide);
  return true;
}

bool GCreditsScene::OnKeyUp(yvo::CEventInputKeyUp* event) {
  if (GBaseSceneNode::OnKeyUp(event)) return true;
  // Esc and Enter both leave; any other key falls through unhandled.
  if (event->virtualKey != yvo::platform::kVkEscape &&
      event->virtualKey != yvo::platform::kVkReturn)
    return false;
  static const int32_t toSlide = nameId("NavBackToSlide");
  goBack(0, stateNavBackFrom(), toSlide);
  return true;
}

}  // namespace plimova
