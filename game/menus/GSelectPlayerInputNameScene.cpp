/*
 * Collects a name and a difficulty and adds a new player profile through the device profile
 * manager. Each entry into the scene clears the name, disables OK and presets the difficulty boxes
 * from the player defaults. Every edit checks again whether OK may be enabled. OK, or Return while
 * OK is enabled, creates the profile, saves all profiles and goes back.
 */
#include "game/menus/GSelectPlayerInputNameScene.h"

#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/widgets/CEventValueChanged.h"
#include "engine/widgets/CheckBoxNode.h"
#include "engine/widgets/EditNode.h"
#include "game/widgets/SceneLookups.h"
#include "platform/Keyboard.h"

namespace plimova {

GSelectPlayerInputNameScene::GSelectPlayerInputNameScene(const yvo::NodeCreationContext& context,
                                                         yvo::BaseNode* parent,
                                                         yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

const yvo::WString& GSelectPlayerInputNameScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GSelectPlayerInputNameScene");
  return *name;
}

yvo::BaseNode* GSelectPlayerInputNameScene::create(const yvo::NodeCreationContext& context) {
  return new GSelectPlayerInputNameScene(context);
}

yvo::BaseNode* GSelectPlayerInputNameScene::clone(yvo::BaseNode* parent,
                                                  yvo::ISceneManager* sceneManager) const {
  return cloneAs<GSelectPlayerInputNameScene>(parent, sceneManager);
}

const yvo::WString& GSelectPlayerInputNameScene::getClassName() const {
  return className();
}

const yvo::WString& GSelectPlayerInputNameScene::getTypeName() const {
  return className();
}

void GSelectPlayerInputNameScene::copyFrom(const yvo::BaseNode& source,
                                           yvo::ISceneManager* sceneManager) {
  GBaseSceneNode::copyFrom(source, sceneManager);
}

void GSelectPlayerInputNameScene::OnLoaded() {
  // Only direct children of "Scene" are searched; a missing control stays null and is skipped
  // everywhere.
  yvo::BaseNode* scene = findChildByName(nameId("Scene"), 1);
  nameEdit_ = directChildOfKind<yvo::EditNode>(scene, "NameEdit");
  okButton_ = directChildOfKind<yvo::ControlNode>(scene, "OkButton");
  hardButton_ = directChildOfKind<yvo::CheckBoxNode>(scene, "HardButton");
  easyButton_ = directChildOfKind<yvo::CheckBoxNode>(scene, "EasyButton");
}

// Whenever both boxes exist, exactly one of them ends up checked.
void GSelectPlayerInputNameScene::checkDifficulty(bool hard) {
  if (hardButton_) hardButton_->setChecked(hard);
  if (easyButton_) easyButton_->setChecked(!hard);
}

bool GSelectPlayerInputNameScene::OnSceneTransitionBegin(
    yvo::CEventNodeSceneTransitionBegin* event) {
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  if (event->toScene != this) return false;
  // The reset means a name typed on an earlier visit never carries over, and OK stays disabled
  // until a usable name is typed.
  if (nameEdit_) nameEdit_->setText(yvo::WString());
  if (okButton_) okButton_->setEnabled(false);
  yvo::CProfileManager* profiles = yvo::deviceProfileManager();
  yvo::CProfile* defaults = profiles ? profiles->getPlayerDefaults() : nullptr;
  const int32_t difficulty = defaults ? defaults->getInt("PlayerDifficulty") : -1;
  // A stored 0 means hard and 1 means easy. Any other value, including the -1 used when there are
  // no defaults, leaves the boxes as they were.
  if (difficulty == 0 || difficulty == 1) checkDifficulty(difficulty == 0);
  return true;
}

bool GSelectPlayerInputNameScene::OnValueChanged(yvo::CEventValueChanged* event) {
  if (GBaseSceneNode::OnValueChanged(event)) return true;
  if (!event->node) return false;
  if (event->node == nameEdit_) {
    if (okButton_) {
      const yvo::WString& name = nameEdit_->getText();
      yvo::CProfileManager* profiles = yvo::deviceProfileManager();
      // OK is enabled only for a non-empty name that findProfile does not find. Without a profile
      // manager only emptiness is checked.
      okButton_->setEnabled(name.size() != 0 && !(profiles && profiles->findProfile(name)));
    }
  } else if (event->node == hardButton_) {
    // Any change on a box, even unchecking it, checks that box again and clears the other one.
    checkDifficulty(true);
  } else if (event->node == easyButton_) {
    checkDifficulty(false);
  }
  // The notification travels on in every case.
  return false;
}

bool GSelectPlayerInputNameScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (GBaseSceneNode::OnClickFinishedNotify(event)) return true;
  // A click without a node gives -1, which matches no control name.
  const int32_t control = event->node ? event->node->getName() : -1;
  if (control == nameId("OkButton")) {
    createPlayer();
  } else if (control == nameId("CancelButton")) {
    goBack(0);
  } else {
    return false;
  }
  return true;
}

bool GSelectPlayerInputNameScene::OnKeyUp(yvo::CEventInputKeyUp* event) {
  if (GBaseSceneNode::OnKeyUp(event)) return true;
  if (event->virtualKey == yvo::platform::kVkEscape) {
    goBack(0);
    return true;
  }
  if (event->virtualKey == yvo::platform::kVkReturn) {
    // Return is consumed even while OK is disabled, and then nothing happens.
    if (okButton_ && okButton_->getEnabled()) createPlayer();
    return true;
  }
  return false;
}

void GSelectPlayerInputNameScene::createPlayer() {
  yvo::CProfileManager* profiles = yvo::deviceProfileManager();
  if (!profiles) return;
  const yvo::WString name = nameEdit_ ? nameEdit_->getText() : yvo::WString();
  // The manager refuses an empty name or one already taken.
  profiles->addProfile(name);
  yvo::CProfile* profile = profiles->findProfile(name);
  // Difficulty is stored as 0 for hard and 1 for easy, the same encoding read on entry. Without
  // the hard box it is not written at all.
  if (profile && hardButton_) {
    profile->setInt("PlayerDifficulty", hardButton_->isChecked() ? 0 : 1);
  }
  // All profiles are saved and the scene closes, whatever addProfile did.
  profiles->saveUserProfiles();
  goBack(0);
}

}  // namespace plimova
