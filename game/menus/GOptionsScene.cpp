/*
 * Edits the active player's settings through six controls found by name under the "Scene" child on
 * load. Entering the scene copies the profile's values onto the controls. Each click or slider
 * change writes one value back, saves the profile and applies it at once to sound, display or
 * cursor. Toggle buttons keep their state only in their template name, so setToggle and isToggleOn
 * must be used as a pair. How the scene leaves depends on whether the main menu lies directly
 * below it.
 */
#include "game/menus/GOptionsScene.h"

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CMouseCursor.h"
#include "engine/device/core/CVideoModeList.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/scene/CEventNode.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/CEventValueChanged.h"
#include "engine/widgets/SliderNode.h"
#include "game/app/GApplication.h"
#include "game/widgets/SceneLookups.h"
#include "platform/Keyboard.h"

namespace plimova {

namespace {

// Equals the type id the main menu scene declares, so isKindOf can recognise that scene below this
// one.
constexpr int32_t kMainMenuType = 1103;
// Windowed mode needs a desktop taller than this.
constexpr int32_t kMaxRefusedDesktopHeight = 788;

// The name id is resolved on the first call and reused afterwards; offTemplate works the same way.
int32_t onTemplate() {
  static const int32_t id = nameId("Options_OnButton");
  return id;
}

int32_t offTemplate() {
  static const int32_t id = nameId("Options_OffButton");
  return id;
}

// Pushes the saved volume and mute values to the audio; without an application it does nothing.
void applySound() {
  if (GApplication* application = GApplication::getInstance()) application->applySoundSettings();
}

}  // namespace

GOptionsScene::GOptionsScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                             yvo::ISceneManager* sceneManager)
    : GBaseSceneNode(context, parent, sceneManager) {}

GOptionsScene::~GOptionsScene() = default;

const yvo::WString& GOptionsScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GOptionsScene");
  return *name;
}

yvo::BaseNode* GOptionsScene::create(const yvo::NodeCreationContext& context) {
  return new GOptionsScene(context);
}

yvo::BaseNode* GOptionsScene::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GOptionsScene>(parent, sceneManager);
}

const yvo::WString& GOptionsScene::getClassName() const {
  return className();
}

const yvo::WString& GOptionsScene::getTypeName() const {
  return className();
}

// Only direct children of the "Scene" node are searched; a control missing there stays null and
// the handlers below skip it.
void GOptionsScene::OnLoaded() {
  const yvo::BaseNode* scene = findChildByName(nameId("Scene"), 1);
  soundSlider_ = directChildOfKind<yvo::SliderNode>(scene, "SoundSlider");
  musicSlider_ = directChildOfKind<yvo::SliderNode>(scene, "MusicSlider");
  muteButton_ = directChildOfKind<yvo::ButtonNode>(scene, "MuteButton");
  fullscreenButton_ = directChildOfKind<yvo::ButtonNode>(scene, "FullscreenButton");
  cursorButton_ = directChildOfKind<yvo::ButtonNode>(scene, "CursorButton");
  dragViaClickButton_ = directChildOfKind<yvo::ButtonNode>(scene, "DragViaClickButton");
}

void GOptionsScene::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  GBaseSceneNode::copyFrom(source, sceneManager);
}

void GOptionsScene::setToggle(yvo::ButtonNode* button, bool on) {
  // A null button is skipped. Template and label are always set together, so the label matches the
  // state the template stores.
  if (!button) return;
  button->setTemplateName(on ? onTemplate() : offTemplate());
  button->setText(on ? u"%Options_On%" : u"%Options_Off%");
}

// A null button, or any template other than the on template, counts as off.
bool GOptionsScene::isToggleOn(const yvo::ButtonNode* button) {
  return button && button->getTemplateName() == onTemplate();
}

void GOptionsScene::applyCursor(bool useSystemCursor) {
  yvo::CYVODevice* device = yvo::getDevice();
  yvo::CMouseCursor* cursor = device ? device->getMouseCursor() : nullptr;
  if (!cursor) return;
  // The system cursor is selected by passing no image.
  if (useSystemCursor) {
    cursor->setPointerImage(nullptr, 0, 0);
    return;
  }
  GApplication* application = GApplication::getInstance();
  yvo::CContentManager* content = application ? application->getContentManager() : nullptr;
  if (!content) return;
  // adopt takes the reference returned by load. The cursor gets the picture only if the loaded
  // content really is an image; otherwise the current pointer stays.
  auto image = yvo::RefPointer<yvo::IContent>::adopt(
      content->load(yvo::kContentTypeImage, u"scenes/images/Cursor.png", false));
  if (image && image->getTypeCode() == yvo::kContentTypeImage) {
    cursor->setPointerImage(static_cast<yvo::CSoftwareImage*>(image.get()), 3, 2);
  }
}

// Only the scene directly below is checked; anything else counts as not over the main menu.
bool GOptionsScene::belowIsMainMenu() const {
  const yvo::SceneNode* below = getSceneBelow();
  return below && below->isKindOf(kMainMenuType);
}

bool GOptionsScene::OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  if (GBaseSceneNode::OnSceneTransitionBegin(event)) return true;
  // Only a transition into this scene refreshes the controls; with no active player they keep
  // whatever they showed before.
  if (event->toScene != this) return false;
  if (yvo::CProfile* player = activePlayer()) {
    setToggle(fullscreenButton_, player->getBool("FullScreen"));
    setToggle(cursorButton_, player->getBool("WindowsCursor"));
    if (soundSlider_) soundSlider_->setValue(player->getFloat("SoundVolume"));
    if (musicSlider_) musicSlider_->setValue(player->getFloat("MusicVolume"));
    // The mute toggle is inverted: it shows on while the stored SoundOn is false.
    setToggle(muteButton_, !player->getBool("SoundOn"));
    setToggle(dragViaClickButton_, player->getBool("DragViaClick"));
  }
  return true;
}

bool GOptionsScene::OnValueChanged(yvo::CEventValueChanged* event) {
  if (GBaseSceneNode::OnValueChanged(event)) return true;
  yvo::CProfile* player = activePlayer();
  if (!player || !event->node) return false;
  // Every change event from a slider saves the profile and applies the sound again, so dragging
  // writes once per event.
  if (event->node == soundSlider_) {
    player->setFloat("SoundVolume", soundSlider_->getValue());
    player->save();
    applySound();
    // A sample of the new volume, not restarted while one still plays.
    yvo::CYVODevice* device = yvo::getDevice();
    yvo::CSoundCuePlayer* sounds = device ? device->getSoundCuePlayer() : nullptr;
    const int32_t sample = nameId("SoundVolumeChange");
    if (sounds && !sounds->isCuePlaying(sample)) sounds->playCue(sample, false, 0);
  } else if (event->node == musicSlider_) {
    player->setFloat("MusicVolume", musicSlider_->getValue());
    player->save();
    applySound();
  }
  // Returning false lets the change notification travel on, even when it was handled here.
  return false;
}

void GOptionsScene::switchFullscreen() {
  // The requested mode is the opposite of what the toggle shows now.
  const bool fullscreen = !isToggleOn(fullscreenButton_);
  yvo::CYVODevice* device = yvo::getDevice();
  if (!fullscreen) {
    const yvo::CVideoModeList* modes = device ? device->getVideoModeList() : nullptr;
    const int32_t desktopHeight = modes ? modes->desktopMode.height : 0;
    // Example: on a 768-pixel-high desktop, 768 is not above 788, so going windowed shows the
    // warning and returns before the toggle, device or profile change. With no mode list the
    // height reads 0, so windowed mode is refused too.
    if (desktopHeight <= kMaxRefusedDesktopHeight) {
      yvo::Array<yvo::WString> buttons;
      buttons.append(yvo::WString(u"%OkBtn%"));
      showMessageBox(nameId("MessageBox1Button"), buttons, yvo::WString(u"%Warning%"),
                     yvo::WString(u"%Options_CantGoWindow%"));
      return;
    }
  }
  setToggle(fullscreenButton_, fullscreen);
  GApplication* application = GApplication::getInstance();
  if (application && device) {
    yvo::CDeviceParameters& parameters = application->getDeviceParameters();
    // The device is always recreated at 1024 by 768, whichever mode is chosen.
    parameters.width = 1024;
    parameters.height = 768;
    parameters.fullscreen = fullscreen;
    device->applyCreationParams(parameters);
  }
  yvo::CProfile* player = activePlayer();
  if (!player) return;
  player->setBool("FullScreen", fullscreen);
  player->save();
  // After leaving full screen, the player's stored cursor choice is applied again.
  if (!fullscreen) applyCursor(player->getBool("WindowsCursor"));
}

bool GOptionsScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  if (GBaseSceneNode::OnClickFinishedNotify(event)) return true;
  yvo::BaseNode* node = event->node;
  if (!node) return false;
  yvo::CProfile* player = activePlayer();
  // Muting clears both SoundOn and MusicOn, and unmuting sets both, so one toggle drives both
  // channels. The click sound plays only after unmuting and after the sound settings are applied.
  if (node == muteButton_) {
    const bool mute = !isToggleOn(muteButton_);
    setToggle(muteButton_, mute);
    if (player) {
      player->setBool("SoundOn", !mute);
      player->setBool("MusicOn", !mute);
      player->save();
    }
    applySound();
    if (!mute) playSound("ButtonClick");
    return false;
  }
  if (node == fullscreenButton_) {
    switchFullscreen();
    return false;
  }
  if (node == cursorButton_) {
    // The cursor changes before the profile is written, so it switches even when there is no
    // active player.
    const bool systemCursor = !isToggleOn(cursorButton_);
    setToggle(cursorButton_, systemCursor);
    applyCursor(systemCursor);
    if (player) {
      player->setBool("WindowsCursor", systemCursor);
      player->save();
    }
    return false;
  }
  if (node == dragViaClickButton_) {
    const bool drag = !isToggleOn(dragViaClickButton_);
    setToggle(dragViaClickButton_, drag);
    if (player) {
      player->setBool("DragViaClick", drag);
      player->save();
    }
    return false;
  }
  // Over the main menu the scene's own back states are used, elsewhere "NavBackFrom2". The click
  // is consumed only in this case.
  if (node->getName() == nameId("BackButton")) {
    static const int32_t backFrom2 = nameId("NavBackFrom2");
    goBack(0, belowIsMainMenu() ? stateNavBackFrom() : backFrom2, stateNavBackTo());
    return true;
  }
  return false;
}

bool GOptionsScene::OnKeyUp(yvo::CEventInputKeyUp* event) {
  if (GBaseSceneNode::OnKeyUp(event)) return true;
  // Escape and Return both leave the scene. Over the main menu they use the slide states, unlike
  // the back button.
  if (event->virtualKey != yvo::platform::kVkEscape &&
      event->virtualKey != yvo::platform::kVkReturn)
    return false;
  if (belowIsMainMenu()) {
    static const int32_t fromSlide = nameId("NavBackFromSlide");
    static const int32_t toSlide = nameId("NavBackToSlide");
    goBack(0, fromSlide, toSlide);
  } else {
    goBack(0, stateNavBackFrom(), stateNavBackTo());
  }
  return true;
}

}  // namespace plimova
