/*
 * Shows the pop-up for one unlocked award. OnLoaded binds the picture and the text under the
 * "Scene" child. setAward fills the text from the application's achievements record and starts the
 * picture state "Award_<n>". When the pop-up is then entered, OnSceneTransitionBegin starts that
 * state again so its animation runs. The back button closes it by going back.
 */
#include "game/play/GAwardUnlockedScene.h"

#include "engine/scene/CEventNode.h"
#include "engine/scene/NodeState.h"
#include "engine/widgets/SpriteNode.h"
#include "engine/widgets/TextNode.h"
#include "game/app/GAchievements.h"
#include "game/app/GApplication.h"
#include "game/menus/GAwardsScene.h"
#include "game/widgets/SceneLookups.h"

namespace plimova {

GAwardUnlockedScene::GAwardUnlockedScene(const yvo::NodeCreationContext& context,
                                         yvo::BaseNode* parent, yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

GAwardUnlockedScene::~GAwardUnlockedScene() = default;

const yvo::WString& GAwardUnlockedScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GAwardUnlockedScene");
  return *name;
}

yvo::BaseNode* GAwardUnlockedScene::create(const yvo::NodeCreationContext& context) {
  return new GAwardUnlockedScene(context);
}

yvo::BaseNode* GAwardUnlockedScene::clone(yvo::BaseNode* parent,
                                          yvo::ISceneManager* sceneManager) const {
  return cloneAs<GAwardUnlockedScene>(parent, sceneManager);
}

const yvo::WString& GAwardUnlockedScene::getClassName() const {
  return className();
}

const yvo::WString& GAwardUnlockedScene::getTypeName() const {
  return className();
}

void GAwardUnlockedScene::OnLoaded() {
  // A missing node leaves its field null, and setAward checks each one before use.
  yvo::BaseNode* scene = directChild(this, "Scene");
  awardPlace_ = directChildOfKind<yvo::SpriteNode>(scene, "AwardPlace");
  awardDesc_ = directChildOfKind<yvo::TextNode>(scene, "AwardDesc");
}

void GAwardUnlockedScene::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  GBaseSceneNode::copyFrom(source, sceneManager);
}

bool GAwardUnlockedScene::OnUpdate(uint32_t elapsed) {
  return GBaseSceneNode::OnUpdate(elapsed);
}

void GAwardUnlockedScene::setAward(int32_t index) {
  // Only indices 0 to kAwardCount - 1 are shown. Any other index leaves the text, the picture and
  // awardState_ as they were.
  if (index < 0 || index >= GAwardsScene::kAwardCount) return;
  GApplication* application = GApplication::getInstance();
  GAchievements* record = application ? application->getAchievements() : nullptr;
  // The text changes only when both the text node and the achievements record exist.
  if (awardDesc_ && record) awardDesc_->setText(record->getTextAfterUnlock(index));
  if (awardPlace_) {
    yvo::String state("Award_");
    // State names are 1-based: index 4 gives "Award_5".
    state.append(index + 1);
    // Kept so the transition handler can recognise and restart the same state.
    awardState_ = nameId(state.c_str());
    awardPlace_->startState(awardState_);
  }
}

bool GAwardUnlockedScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  // The base handler always runs first, and its result is returned for transitions that do not
  // enter this scene.
  const bool handled = GBaseSceneNode::OnSceneTransitionBegin(event);
  if (event->toScene != this) return handled;
  // The award is chosen on the loaded scene before it is shown, when its nodes have no
  // scheduler: the picture's state only took its first frame. On screen it can run.
  const yvo::NodeState* current = awardPlace_ ? awardPlace_->getCurrentState() : nullptr;
  // Restarts the state only if the picture is still in the award's state. A picture moved to
  // another state since setAward is left alone.
  if (current && current->getNameId() == awardState_) awardPlace_->startState(awardState_);
  // Entering this scene always counts as handled, whatever the base returned.
  return true;
}

bool GAwardUnlockedScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  // The base gets the click first. Only a finished click on the node named "BackButton" closes the
  // pop-up.
  if (GBaseSceneNode::OnClickFinishedNotify(event)) return true;
  if (!event->node || event->node->getName() != nameId("BackButton")) return false;
  goBack(0, stateNavBackFrom(), stateNavBackTo());
  return true;
}

}  // namespace plimova
