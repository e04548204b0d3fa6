/*
 * Runs the help pages: OnLoaded finds the tab scene and the Prev and Next buttons directly under
 * the child named Scene, and each finished click moves the active tab one page back or forward,
 * then shows or hides the two controls to match the new page. The back control, Escape and Return
 * all leave through goBack. Every handler first offers the event to GBaseSceneNode and stops when
 * the base consumes it. Prev is hidden as the scene is entered.
 */
#include "game/menus/GHelpScene.h"

#include "engine/device/core/CEventInput.h"
#include "engine/scene/CEventNode.h"
#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/TabSceneNode.h"
#include "game/widgets/SceneLookups.h"
#include "platform/Keyboard.h"

namespace plimova {

namespace {

// A missing button is ignored; enabling and showing together keeps a hidden control from taking
// clicks.
void showControl(yvo::ButtonNode* button, bool shown) {
  if (!button) return;
  button->setEnabled(shown);
  button->setVisible(shown);
}

}  // namespace

GHelpScene::GHelpScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                       yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

GHelpScene::~GHelpScene() = default;

const yvo::WString& GHelpScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GHelpScene");
  return *name;
}

yvo::BaseNode* GHelpScene::create(const yvo::NodeCreationContext& context) {
  return new GHelpScene(context);
}

yvo::BaseNode* GHelpScene::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GHelpScene>(parent, sceneManager);
}

const yvo::WString& GHelpScene::getClassName() const {
  return className();
}

const yvo::WString& GHelpScene::getTypeName() const {
  return className();
}

void GHelpScene::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  GBaseSceneNode::copyFrom(source, sceneManager);
}

void GHelpScene::OnLoaded() {
  const yvo::BaseNode* scene = findChildByName(nameId("Scene"), 1);
  tabScene_ = directChildOfKind<yvo::TabSceneNode>(scene, "TabScene");
  buttonPrev_ = directChildOfKind<yvo::ButtonNode>(scene, "ButtonPrev");
  buttonNext_ = directChildOfKind<yvo::ButtonNode>(scene, "ButtonNext");
}

void GHelpScene::leave() {
  static const int32_t toSlide = nameId("NavBackToSlide");
  goBack(0, stateNavBackFrom(), toSlide);
}

void GHelpScene::updateButtons() {
  if (!tabScene_) return;
  const int32_t active = tabScene_->getActiveTabIndex();
  showControl(buttonPrev_, active > 0);
  // With three tabs at index 2, 3 < 3 fails and Next hides; at index 0, Prev hides.
  showControl(buttonNext_, active + 1 < tabScene_->getTabsCount());
}

bool GHelpScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  if (event->toScene != this) return false;
  showControl(buttonPrev_, false);
  return true;
}

bool GHelpScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (GBaseSceneNode::OnClickFinishedNotify(event)) return true;
  yvo::BaseNode* node = event->node;
  // Checked before the tab controls, so the back control never pages.
  if (node && node->getName() == nameId("BackButton")) {
    leave();
    return true;
  }
  if (tabScene_) {
    const int32_t active = tabScene_->getActiveTabIndex();
    // The bounds are checked again, so a click on a control that is still shown cannot move past
    // the first or last page.
    if (node && node == buttonPrev_ && active > 0) {
      tabScene_->setActiveTab(active - 1, false);
    } else if (node && node == buttonNext_ && active + 1 < tabScene_->getTabsCount()) {
      tabScene_->setActiveTab(active + 1, false);
    }
  }
  // Also after a tab's own button: the page may now be the first or the last.
  updateButtons();
  // Not consumed, even after a page turn.
  return false;
}

bool GHelpScene::OnKeyUp(yvo::CEventInputKeyUp* event) {
  if (GBaseSceneNode::OnKeyUp(event)) return true;
  if (event->virtualKey != yvo::platform::kVkEscape &&
      event->virtualKey != yvo::platform::kVkReturn)
    return false;
  leave();
  return true;
}

}  // namespace plimova
