#include "game/play/GInGameMenuScene.h"

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"

namespace plimova {

namespace {

constexpr int32_t kKeyEscape = 27;
constexpr int32_t kLoadingLevelSceneType = 1111;
constexpr int32_t kMapSceneType = 1108;
constexpr int32_t kMainMenuSceneType = 1103;

int32_t nameId(const char* text) {
  return yvo::NameRegistry::intern(yvo::String(text));
}

// No scene defines this state, so the menu leaves without an animation.
int32_t stateNone() {
  static const int32_t id = nameId("None");
  return id;
}

int32_t stateNavTo2() {
  static const int32_t id = nameId("NavTo2");
  return id;
}

}  // namespace

GInGameMenuScene::GInGameMenuScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                                   yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

GInGameMenuScene::~GInGameMenuScene() = default;

const yvo::WString& GInGameMenuScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GInGameMenuScene");
  return *name;
}

yvo::BaseNode* GInGameMenuScene::create(const yvo::NodeCreationContext& context) {
  return new GInGameMenuScene(context);
}

yvo::BaseNode* GInGameMenuScene::clone(yvo::BaseNode* parent,
                                       yvo::ISceneManager* sceneManager) const {
  return cloneAs<GInGameMenuScene>(parent, sceneManager);
}

const yvo::WString& GInGameMenuScene::getClassName() const {
  return className();
}

const yvo::WString& GInGameMenuScene::getTypeName() const {
  return className();
}

void GInGameMenuScene::OnLoaded() {}

void GInGameMenuScene::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  GBaseSceneNode::copyFrom(source, sceneManager);
}

bool GInGameMenuScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  return event->toScene == this;
}

bool GInGameMenuScene::OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) {
  if (GBaseSceneNode::OnSceneTransitionEnd(event)) return true;
  return event->toScene == this;
}

bool GInGameMenuScene::resume() {
  goBack(0, stateNavBackFrom(), stateNavBackTo());
  return true;
}

bool GInGameMenuScene::OnKeyUp(yvo::CEventInputKeyUp* event) {
  if (GBaseSceneNode::OnKeyUp(event)) return true;
  if (event->virtualKey == kKeyEscape) return resume();
  return false;
}

bool GInGameMenuScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (GBaseSceneNode::OnClickFinishedNotify(event)) return true;
  if (!event->node) return false;
  const int32_t name = event->node->getName();
  if (name == nameId("ResumeButton")) return resume();
  if (name == nameId("RestartButton")) {
    goBackToType(kLoadingLevelSceneType, stateNone(), stateNavBackTo());
    return true;
  }
  if (name == nameId("OptionsButton")) {
    showModalFromFile(u"scenes/OptionsScene.zscn", true, stateNone(), stateNavTo2());
    return true;
  }
  if (name == nameId("HelpButton")) {
    showModalFromFile(u"scenes/HelpScene.zscn", true, stateNone(), stateNavTo());
    return true;
  }
  if (name == nameId("MapButton")) {
    goBackToType(kMapSceneType, stateNone(), stateNavBackTo());
    return true;
  }
  if (name == nameId("ExitGameButton")) {
    goBackToType(kMainMenuSceneType, stateNone(), stateNavBackTo());
    return true;
  }
  return false;
}

}  // namespace plimova
