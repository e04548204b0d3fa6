/*
 * Runs the choice game on top of GMiniGameScene. OnLoaded finds the three faces and the cup and
 * money children, and sets the option count to the length of the shorter of those two lists. start
 * deals the worths 1 to that count in a random order and shows the cup worth 1. The buttons then
 * either move current_ through the dealt order with wrap-around and redraw through updateView, or
 * confirm the current worth into chosenValue_ and leave.
 */
#include "game/minigames/GMiniGameDrinkScene.h"

#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "game/minigames/MiniGameNodes.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

GMiniGameDrinkScene::GMiniGameDrinkScene(const yvo::NodeCreationContext& context,
                                         yvo::BaseNode* parent, yvo::ISceneManager* sceneManager)
    : GMiniGameScene(context, parent, sceneManager) {}

yvo::BaseNode* GMiniGameDrinkScene::create(const yvo::NodeCreationContext& context) {
  return new GMiniGameDrinkScene(context);
}

const yvo::WString& GMiniGameDrinkScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GMiniGameDrinkScene");
  return *name;
}

yvo::BaseNode* GMiniGameDrinkScene::clone(yvo::BaseNode* parent,
                                          yvo::ISceneManager* sceneManager) const {
  return cloneAs<GMiniGameDrinkScene>(parent, sceneManager);
}

const yvo::WString& GMiniGameDrinkScene::getClassName() const {
  return className();
}

const yvo::WString& GMiniGameDrinkScene::getTypeName() const {
  return className();
}

void GMiniGameDrinkScene::OnLoaded() {
  yvo::BaseNode* scene = findDirectChild(this, "Scene");
  yvo::BaseNode* face = findDirectChild(scene, "Face");
  const char* const faceNames[3] = {"f1", "f2", "f3"};
  // A missing face is held as null, and updateView then leaves all the faces as they are.
  for (int32_t i = 0; i < 3; ++i) faces_[i] = findDirectChild(face, faceNames[i]);
  cups_.clear();
  moneyItems_.clear();
  appendDirectChildren(findDirectChild(scene, "Cup"), cups_);
  appendDirectChildren(findDirectChild(scene, "Money"), moneyItems_);
  // Example: four cups and three money items give three options; the extra cup is never shown or
  // hidden.
  optionCount_ =
      static_cast<int32_t>(cups_.size() < moneyItems_.size() ? cups_.size() : moneyItems_.size());
}

void GMiniGameDrinkScene::start(const GMiniGameStartParams& params) {
  GMiniGameScene::start(params);
  shuffleOptions();
  updateView();
}

void GMiniGameDrinkScene::shuffleOptions() {
  // A second start deals a fresh order: appending would leave current past every cup.
  optionValues_.clear();
  current_ = 0;
  yvo::Array<int32_t> work;
  for (int32_t worth = 1; worth <= optionCount_; ++worth) work.append(worth);
  while (work.size() > 0) {
    // Worths are drawn without replacement, so each of 1 to n appears exactly once. For example,
    // work [1, 2, 3] with a draw of 4 takes index 1, which is worth 2.
    const uint32_t index = sharedRandom().nextUInt() % work.size();
    const int32_t worth = work[index];
    optionValues_.append(worth);
    // Records where worth 1 landed so the game opens on that cup.
    if (worth == 1) current_ = static_cast<int32_t>(optionValues_.size()) - 1;
    work.erase(index);
  }
}

void GMiniGameDrinkScene::updateView() {
  // Without options there is nothing to show.
  if (optionCount_ <= 0 || optionValues_.size() == 0) return;
  const int32_t worth = optionValues_[static_cast<uint32_t>(current_)];
  if (faces_[0] && faces_[1] && faces_[2]) {
    for (yvo::BaseNode* face : faces_) face->setVisible(false);
    // Worth 1 shows "f1", worth 5 shows "f3", and every other worth shows "f2".
    faces_[worth == 1 ? 0 : (worth == 5 ? 2 : 1)]->setVisible(true);
  }
  for (int32_t i = 0; i < optionCount_; ++i) {
    cups_[static_cast<uint32_t>(i)]->setVisible(i == current_);
    // The first worth money items are shown: worth 3 lights items 0 to 2.
    moneyItems_[static_cast<uint32_t>(i)]->setVisible(i < worth);
  }
}

bool GMiniGameDrinkScene::OnTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  const bool handled = GMiniGameScene::OnTransitionBegin(event);
  return handled || event->toScene == this;
}

bool GMiniGameDrinkScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (GMiniGameScene::OnClickFinishedNotify(event)) return true;
  if (!event->node) return false;
  const int32_t name = event->node->getName();
  int32_t button = -1;
  const char* const buttonNames[3] = {"Button1", "Button2", "Button3"};
  for (int32_t i = 0; i < 3; ++i) {
    // Names are compared as interned ids; a node with any other name is not a button here and
    // falls through with false.
    if (name == yvo::NameRegistry::intern(yvo::String(buttonNames[i]))) button = i;
  }
  if (button < 0) return false;
  // Without options the buttons have nothing to step through or confirm.
  if (optionCount_ <= 0 || optionValues_.size() == 0) return true;
  if (button == 0) {
    // Example with three options: Button1 from index 0 goes to 2, and Button2 from 2 goes back to
    // 0.
    current_ = current_ <= 0 ? optionCount_ - 1 : current_ - 1;
    updateView();
  } else if (button == 1) {
    current_ = current_ >= optionCount_ - 1 ? 0 : current_ + 1;
    updateView();
  } else {
    won_ = 1;
    chosenValue_ = optionValues_[static_cast<uint32_t>(current_)];
    // The confirmed cup is hidden before leaving.
    cups_[static_cast<uint32_t>(current_)]->setVisible(false);
    leaveGame();
  }
  return true;
}

}  // namespace plimova
