/*
 * Fills the awards screen from the application's achievement record. Each time the scene is
 * entered, every node Achievement_1 to Achievement_17 under AchievementsNode gets the state that
 * matches its view state. Hovering one of those nodes fills the hint bubble with that award's text
 * and shows it. Node pointers are bound once in OnLoaded and any of them may be null, which the
 * handlers check before use. The back control, Esc and Enter all leave through the same backward
 * navigation.
 */
#include "game/menus/GAwardsScene.h"

#include "engine/device/core/CEventInput.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeState.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GAchievements.h"
#include "game/app/GApplication.h"
#include "game/widgets/SceneLookups.h"
#include "platform/Keyboard.h"

namespace plimova {

namespace {

// Node names are 1-based: index 0 gives Achievement_1 and index 16 gives Achievement_17.
yvo::String awardNodeName(int32_t index) {
  yvo::String name("Achievement_");
  name.append(index + 1);
  return name;
}

// Linear search through the parent's children; returns -1 when child is not among them.
int32_t childPosition(const yvo::BaseNode* parent, const yvo::BaseNode* child) {
  for (uint32_t i = 0; i < parent->getChildCount(); ++i) {
    if (parent->getChild(i) == child) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

GAwardsScene::GAwardsScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                           yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

GAwardsScene::~GAwardsScene() = default;

const yvo::WString& GAwardsScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GAwardsScene");
  return *name;
}

yvo::BaseNode* GAwardsScene::create(const yvo::NodeCreationContext& context) {
  return new GAwardsScene(context);
}

yvo::BaseNode* GAwardsScene::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GAwardsScene>(parent, sceneManager);
}

const yvo::WString& GAwardsScene::getClassName() const {
  return className();
}

const yvo::WString& GAwardsScene::getTypeName() const {
  return className();
}

void GAwardsScene::OnLoaded() {
  yvo::BaseNode* scene = directChild(this, "Scene");
  hintNode_ = directChild(scene, "HintNode");
  hintText_ = directChildOfKind<yvo::TextNode>(hintNode_, "HintText");
  achievementsNode_ = directChild(scene, "AchievementsNode");
}

void GAwardsScene::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  GBaseSceneNode::copyFrom(source, sceneManager);
}

bool GAwardsScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  if (event->toScene != this) return false;
  refreshAwards();
  return true;
}

void GAwardsScene::refreshAwards() {
  GAchievements* record = applicationAchievements();
  if (!record || !achievementsNode_) return;
  // The state ids are looked up once per refresh, not once per award.
  const int32_t off = nameId("Off");
  const int32_t firstOn = nameId("FirstOn");
  const int32_t on = nameId("On");
  bool seen = false;
  for (int32_t i = 0; i < kAwardCount; ++i) {
    yvo::BaseNode* award = directChild(achievementsNode_, awardNodeName(i).c_str());
    if (!award) continue;
    switch (record->getViewState(i)) {
      // View states other than 0, 1 and 2 leave the node in whatever state it already has.
      case 0:
        award->startState(off);
        break;
      case 1:
        // The first showing of a newly won award; from now on it is plainly "On".
        award->startState(firstOn);
        record->setViewState(i, 2);
        seen = true;
        break;
      case 2:
        award->startState(on);
        award->setState(on);
        break;
      default:
        break;
    }
  }
  // One save covers all awards seen for the first time in this pass; nothing is saved when none
  // changed.
  if (seen) record->save();
}

bool GAwardsScene::OnHoverInNotify(yvo::CEventNodeHoverInNotify* event) {
  if (GBaseSceneNode::OnHoverInNotify(event)) return true;
  yvo::BaseNode* hovered = event->newNode;
  // Only direct children of AchievementsNode get a hint; hovers anywhere else fall through
  // unhandled.
  if (!hintNode_ || !achievementsNode_ || !hovered || hovered->getParent() != achievementsNode_) {
    return false;
  }
  // The hint text is looked up by child position, so the children under AchievementsNode must be
  // in the record's award order.
  const int32_t index = childPosition(achievementsNode_, hovered);
  GAchievements* record = applicationAchievements();
  const yvo::NodeState* state = hovered->getCurrentState();
  if (state && record && hintText_) {
    // An award still in the Off state shows the text for before it is won; any other state shows
    // the text for after.
    hintText_->setText(state->getNameId() == nameId("Off") ? record->getTextBeforeUnlock(index)
                                                           : record->getTextAfterUnlock(index));
  }
  // The hint first takes the state named after the hovered award node, then plays OnAppear.
  // Returning false leaves the hover open to other handlers.
  hintNode_->startState(hovered->getName());
  hintNode_->startState(nameId("OnAppear"));
  return false;
}

bool GAwardsScene::OnHoverOutNotify(yvo::CEventNodeHoverOutNotify* event) {
  if (GBaseSceneNode::OnHoverOutNotify(event)) return true;
  // Hides the hint whichever node the pointer left.
  if (hintNode_) hintNode_->startState(nameId("OnDisappear"));
  return true;
}

bool GAwardsScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (GBaseSceneNode::OnClickFinishedNotify(event)) return true;
  if (!event->node || event->node->getName() != nameId("BackButton")) return false;
  leave();
  return true;
}

bool GAwardsScene::OnKeyUp(yvo::CEventInputKeyUp* event) {
  if (GBaseSceneNode::OnKeyUp(event)) return true;
  if (event->virtualKey != yvo::platform::kVkEscape &&
      event->virtualKey != yvo::platform::kVkReturn)
    return false;
  leave();
  return true;
}

void GAwardsScene::leave() {
  // The button and both keys use this same backward navigation to the NavBackToSlide state.
  goBack(0, stateNavBackFrom(), nameId("NavBackToSlide"));
}

}  // namespace plimova
