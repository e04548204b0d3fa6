/*
 * Lists the saved player profiles, lets the user pick, add or delete one, and makes the chosen
 * profile active. On entry the list is rebuilt from the profile manager. The player count is
 * remembered when this scene gives way to another, so that on return a changed count selects the
 * newly added last player. Choosing a player saves the profiles, applies the sound and display
 * settings again, reloads the level configurations for that player's difficulty and loads the
 * player's achievements, then goes back. Deleting goes through a yes/no message box.
 */
#include "game/menus/GSelectPlayerScene.h"

#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEventNode.h"
#include "engine/widgets/ListNode.h"
#include "game/app/GAchievements.h"
#include "game/app/GApplication.h"
#include "game/content/GContentContract.h"
#include "game/level/LevelsConfiguration.h"
#include "game/widgets/SceneLookups.h"
#include "platform/Keyboard.h"

namespace plimova {

namespace {

// The count is zero when there is no profile manager, so the loops and checks below never reach a
// missing manager.
int32_t playerCount() {
  yvo::CProfileManager* profiles = yvo::deviceProfileManager();
  return profiles ? profiles->getProfileCount() : 0;
}

// The level configurations of the player's difficulty; a file that cannot be opened leaves
// them empty.
void reloadLevelConfigurations(const yvo::CProfile& player) {
  GApplication* application = GApplication::getInstance();
  LevelsConfiguration* levels = application ? application->getLevelConfigurations() : nullptr;
  if (!levels) return;
  // Clearing first means that a missing file manager or a file that fails to open leaves none of
  // the previous player's configurations behind.
  levels->clear();
  yvo::CYVODevice* device = yvo::getDevice();
  yvo::IFilesManager* files = device ? device->getFilesManager() : nullptr;
  if (!files) return;
  // A non-zero difficulty picks the easy file and 0 the normal one, matching the Easy/Hard states
  // shown in the list.
  const char* path = player.getInt("PlayerDifficulty") != 0 ? content::kLevelConfigsEasyPath
                                                            : content::kLevelConfigsPath;
  if (yvo::IXmlStreamReader* reader = files->openXmlReaderAt(yvo::WString(path))) {
    levels->load(*reader, application->getObjectConfigurations());
    reader->release();
  }
}

}  // namespace

GSelectPlayerScene::GSelectPlayerScene(const yvo::NodeCreationContext& context,
                                       yvo::BaseNode* parent, yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

const yvo::WString& GSelectPlayerScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GSelectPlayerScene");
  return *name;
}

yvo::BaseNode* GSelectPlayerScene::create(const yvo::NodeCreationContext& context) {
  return new GSelectPlayerScene(context);
}

yvo::BaseNode* GSelectPlayerScene::clone(yvo::BaseNode* parent,
                                         yvo::ISceneManager* sceneManager) const {
  return cloneAs<GSelectPlayerScene>(parent, sceneManager);
}

const yvo::WString& GSelectPlayerScene::getClassName() const {
  return className();
}

const yvo::WString& GSelectPlayerScene::getTypeName() const {
  return className();
}

void GSelectPlayerScene::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  GBaseSceneNode::copyFrom(source, sceneManager);
}

void GSelectPlayerScene::OnLoaded() {
  yvo::BaseNode* scene = findChildByName(nameId("Scene"), 1);
  playersList_ = directChildOfKind<yvo::ListNode>(scene, "PlayersList");
  okButton_ = directChildOfKind<yvo::ControlNode>(scene, "OkButton");
  newPlayerButton_ = directChildOfKind<yvo::ControlNode>(scene, "NewPlayerButton");
  deletePlayerButton_ = directChildOfKind<yvo::ControlNode>(scene, "DeletePlayerButton");
}

void GSelectPlayerScene::refreshPlayersList(bool selectActive) {
  if (!playersList_) return;
  yvo::CProfileManager* profiles = yvo::deviceProfileManager();
  // A positive count implies the profile manager exists, so profiles is not null inside the loop.
  const int32_t count = playerCount();
  playersList_->setItemsCount(count);
  const int32_t easy = nameId("Easy");
  const int32_t hard = nameId("Hard");
  for (int32_t i = 0; i < count; ++i) {
    yvo::CProfile* profile = profiles->getProfile(i);
    playersList_->setItemText(i, 0, profile->getName());
    if (yvo::BaseNode* cell = playersList_->getCell(i)) {
      // A cell takes the "Easy" state for a non-zero difficulty and "Hard" for 0.
      cell->setState(profile->getInt("PlayerDifficulty") != 0 ? easy : hard);
    }
    // The active profile is preselected only when the caller asks for it.
    if (selectActive && profile == profiles->getActiveProfile()) {
      playersList_->setSelectedItem(i, true);
    }
  }
  playersList_->updateCells();
  if (newPlayerButton_) {
    // Moves the new-player button to just below the last cell. Example: list at y 100, last of
    // three cells at y 80, cell height 40, gives y 220. With no players the button sits at the top
    // of the list.
    float y = playersList_->getPosition().y;
    if (count > 0) {
      y += playersList_->getCellPosition(count - 1).y +
           static_cast<float>(playersList_->getCellSize().height);
    }
    yvo::Vector3d position = newPlayerButton_->getPosition();
    position.y = y;
    newPlayerButton_->setPosition(position);
  }
}

void GSelectPlayerScene::updateControls(int32_t count) {
  // OK and delete need at least one player. Once kMaxPlayers exist, the new-player button is both
  // hidden and disabled.
  if (okButton_) okButton_->setEnabled(count > 0);
  if (deletePlayerButton_) deletePlayerButton_->setEnabled(count > 0);
  if (newPlayerButton_) {
    newPlayerButton_->setEnabled(count < kMaxPlayers);
    newPlayerButton_->setVisible(count < kMaxPlayers);
  }
}

bool GSelectPlayerScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  if (event->fromScene == this) {
    // Taken when this scene gives way to another, such as the name entry opened from here, so the
    // count can be compared on return.
    rememberedPlayerCount_ = playerCount();
    return true;
  }
  if (event->toScene != this) return false;
  // A forward entry selects the active profile and takes a new baseline count; a backward entry
  // compares against the remembered count instead.
  if (event->forward) {
    refreshPlayersList(true);
    rememberedPlayerCount_ = playerCount();
  } else {
    refreshPlayersList(false);
    const int32_t count = playerCount();
    // A player was just created: it is the last one.
    if (playersList_ && count != rememberedPlayerCount_ && count != 0) {
      // Example: 2 players when leaving and 3 on return selects item 2.
      playersList_->setSelectedItem(count - 1, true);
      playersList_->updateCells();
    }
    if (playersList_) playersList_->setFocused(true);
  }
  updateControls(playerCount());
  return true;
}

bool GSelectPlayerScene::OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) {
  if (GBaseSceneNode::OnSceneTransitionEnd(event)) return true;
  if (event->toScene != this) return false;
  // With no player at all the user always ends up creating one.
  if (playerCount() == 0) {
    showModalFromFile(yvo::WString(content::kInputNameScenePath), true, stateNavFrom(),
                      stateNavTo());
  }
  return true;
}

bool GSelectPlayerScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (GBaseSceneNode::OnClickFinishedNotify(event)) return true;
  const int32_t control = event->node ? event->node->getName() : -1;
  if (control == nameId("OkButton")) {
    choosePlayer();
  } else if (control == nameId("CancelButton")) {
    // Cancel leaves without changing the active profile.
    goBack(0, stateNavBackFrom(), nameId("NavBackToSlide"));
  } else if (control == nameId("NewPlayerButton")) {
    showModalFromFile(yvo::WString(content::kInputNameScenePath), true, stateNavFrom(),
                      stateNavTo());
  } else if (control == nameId("DeletePlayerButton")) {
    yvo::Array<yvo::WString> buttons;
    buttons.append(yvo::WString(u"%Yes%"));
    buttons.append(yvo::WString(u"%No%"));
    // The box has no title; the answer arrives in OnMessageBoxResult.
    showMessageBox(nameId("MessageBox2Buttons"), buttons, yvo::WString(),
                   yvo::WString(u"%SelectPlayer_WantDelete%"));
  } else {
    return false;
  }
  return true;
}

bool GSelectPlayerScene::OnKeyUp(yvo::CEventInputKeyUp* event) {
  if (GBaseSceneNode::OnKeyUp(event)) return true;
  if (event->virtualKey != yvo::platform::kVkEscape &&
      event->virtualKey != yvo::platform::kVkReturn)
    return false;
  // Escape and Return both confirm the selected player rather than cancel.
  choosePlayer();
  return true;
}

bool GSelectPlayerScene::OnFlowDestroy(yvo::CEventSystemFlowDestroy* event) {
  return GBaseSceneNode::OnFlowDestroy(event);
}

bool GSelectPlayerScene::OnMessageBoxResult(yvo::CEventNodeMessageBoxResult* event) {
  if (GBaseSceneNode::OnMessageBoxResult(event)) return true;
  // Result 0 is the first button, "%Yes%". Every answer is consumed.
  if (event->result == 0) deleteSelectedPlayer();
  return true;
}

void GSelectPlayerScene::deleteSelectedPlayer() {
  yvo::CProfileManager* profiles = yvo::deviceProfileManager();
  if (!playersList_ || !profiles) return;
  const int32_t selected = playersList_->getSelectedItem();
  // No item selected (or one the list does not show): nothing is deleted.
  if (selected < 0 || selected >= playersList_->getItemsCount() ||
      selected >= profiles->getProfileCount()) {
    return;
  }
  profiles->removeProfile(selected);
  profiles->saveUserProfiles();
  refreshPlayersList(false);
  const int32_t count = profiles->getProfileCount();
  if (count > 0) {
    // The selection keeps its index, which now holds the next player, or moves to the new last
    // item. Example: deleting item 2 of 3 selects item 1, and deleting item 0 of 3 selects item 0.
    playersList_->setSelectedItem(selected < count - 1 ? selected : count - 1, true);
    playersList_->updateCells();
  }
  // The controls are updated with the count after removal, so deleting the only player disables OK
  // and delete.
  updateControls(count);
}

void GSelectPlayerScene::choosePlayer() {
  yvo::CProfileManager* profiles = yvo::deviceProfileManager();
  if (!profiles) return;
  // The list's selected index becomes the active profile; without a list, index 0 is used. If no
  // profile turns out active, nothing else happens.
  profiles->setActiveProfile(playersList_ ? playersList_->getSelectedItem() : 0);
  yvo::CProfile* player = profiles->getActiveProfile();
  if (!player) return;
  profiles->saveUserProfiles();
  GApplication* application = GApplication::getInstance();
  if (application) {
    application->applySoundSettings();
    application->applyDisplaySettings();
  }
  // The level file depends on this player's difficulty, so the reload has to follow
  // setActiveProfile.
  reloadLevelConfigurations(*player);
  if (GAchievements* achievements = application ? application->getAchievements() : nullptr) {
    // Achievement progress and view state are restored from the strings stored in the player's
    // profile.
    achievements->load(player->getString("AchievementsProgress"),
                       player->getString("AchievementsViewState"));
  }
  goBack(0, stateNavBackFrom(), nameId("NavBackToSlide"));
}

bool GSelectPlayerScene::OnUpdate(uint32_t elapsed) {
  return GBaseSceneNode::OnUpdate(elapsed);
}

}  // namespace plimova
