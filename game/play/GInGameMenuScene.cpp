/*
 * Pause menu over a running level: each click or key is handled only after the base scene has had
 * its chance, and each control becomes one move on the scene stack. Resume and Escape go back with
 * the back-navigation states. Restart, map and exit go back to a scene of a given type with no
 * leaving animation. Options and help open a modal scene file above the menu.
 */
#include "game/play/GInGameMenuScene.h"

#include "engine/device/core/CEventInput.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "game/play/SceneTypes.h"
#include "platform/Keyboard.h"

namespace plimova {

namespace {

// No scene defines this state, so the menu leaves without an animation.
int32_t stateNone() {
  static const int32_t id = yvo::NameRegistry::intern("None");
  return id;
}

// Interned once on first call and then reused; options enters with this state, help with the
// ordinary NavTo.
int32_t stateNavTo2() {
  static const int32_t id = yvo::NameRegistry::intern("NavTo2");
  return id;
}

}  // namespace

GInGameMenuScene::GInGameMenuScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                                   yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

GInGameMenuScene::~GInGameMenuScene() = default;

const yvo::WString& GInGameMenuScene::className() {
  // Allocated once and never deleted, so the returned reference stays valid for the life of the
  // program.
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
  // When the base does not take the event, the transition is claimed only if it leads to this
  // menu.
  return event->toScene == this;
}

bool GInGameMenuScene::OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) {
  if (GBaseSceneNode::OnSceneTransitionEnd(event)) return true;
  return event->toScene == this;
}

bool GInGameMenuScene::resume() {
  // Goes back with the back-navigation states and always reports the event as handled.
  goBack(0, stateNavBackFrom(), stateNavBackTo());
  return true;
}

bool GInGameMenuScene::OnKeyUp(yvo::CEventInputKeyUp* event) {
  if (GBaseSceneNode::OnKeyUp(event)) return true;
  // Escape resumes; other keys fall through unhandled.
  if (event->virtualKey == yvo::platform::kVkEscape) return resume();
  return false;
}

bool GInGameMenuScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (GBaseSceneNode::OnClickFinishedNotify(event)) return true;
  // A click without a node is not this menu's.
  if (!event->node) return false;
  const int32_t name = event->node->getName();
  // Names are interned on every click and compared as ids; a name that no button here has returns
  // false so others can handle it.
  if (name == yvo::NameRegistry::intern("ResumeButton")) return resume();
  if (name == yvo::NameRegistry::intern("RestartButton")) {
    goBackToType(kLoadingLevelSceneType, stateNone(), stateNavBackTo());
    return true;
  }
  if (name == yvo::NameRegistry::intern("OptionsButton")) {
    showModalFromFile(u"scenes/OptionsScene.zscn", true, stateNone(), stateNavTo2());
    return true;
  }
  if (name == yvo::NameRegistry::intern("HelpButton")) {
    showModalFromFile(u"scenes/HelpScene.zscn", true, stateNone(), stateNavTo());
    return true;
  }
  if (name == yvo::NameRegistry::intern("MapButton")) {
    goBackToType(kMapSceneType, stateNone(), stateNavBackTo());
    return true;
  }
  if (name == yvo::NameRegistry::intern("ExitGameButton")) {
    goBackToType(kMainMenuSceneType, stateNone(), stateNavBackTo());
    return true;
  }
  return false;
}

}  // namespace plimova
