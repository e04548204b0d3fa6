// The hidden debug mode and the application's developer keys.
#include <cstdint>

#include "engine/audio/CSoundCuePlayer.h"
#include "engine/audio/CSoundPack.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/content/IContentProcessor.h"
#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/RefCounted.h"
#include "engine/scene/NodeCreationContext.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/video/IVideoDriver.h"
#include "game/app/GApplication.h"

namespace plimova {

namespace {

constexpr char kAccessCode[] = "wolfdawn";
constexpr uint32_t kAccessCodeLength = sizeof(kAccessCode) - 1;

constexpr int32_t kKeyD = 0x44;
constexpr int32_t kKeyF = 0x46;
constexpr int32_t kKeyM = 0x4D;
constexpr int32_t kKeyScreenshot = 0x53;

bool& debugModeFlag() {
  static bool on = false;
  return on;
}

// The byte a key adds to the typed text: letters folded to lower case, then the low byte.
char typedByte(char16_t character) {
  if (character >= u'A' && character <= u'Z') character = static_cast<char16_t>(character + 32);
  return static_cast<char>(character & 0xFF);
}

// The next driver in the cycle Direct3D 8, Direct3D 9, OpenGL.
int32_t nextDriverType(int32_t type) {
  if (type == 1) return 2;
  if (type == 2) return 3;
  return 1;
}

}  // namespace

bool GApplication::isDebugMode() {
  return debugModeFlag();
}

void GApplication::resetDebugModeForTests() {
  debugModeFlag() = false;
}

bool GApplication::OnKeyUp(yvo::CEventInputKeyUp* event) {
  typedCode_.appendChar(typedByte(event->character));
  if (typedCode_.size() > kAccessCodeLength) {
    typedCode_.erase(0, static_cast<int32_t>(typedCode_.size() - kAccessCodeLength));
  }
  if (typedCode_ == yvo::String(kAccessCode)) {
    debugModeFlag() = true;
    typedCode_ = "";
    // Screenshots read the kept frame: the front buffer reads black on software rasterisers.
    if (yvo::IVideoDriver* driver = device_ ? device_->getVideoDriver() : nullptr)
      driver->setKeepPresentedFrame(true);
  }
  return false;
}

bool GApplication::OnKeyDown(yvo::CEventInputKeyDown* event) {
  if (!isDebugMode() || !device_) return false;
  const bool controlShift = event->controlDown && event->shiftDown;
  if (event->virtualKey == kKeyD) {
    deviceParameters_.driverType = nextDriverType(deviceParameters_.driverType);
    device_->applyCreationParams(deviceParameters_);
  } else if (event->virtualKey == kKeyF) {
    deviceParameters_.fullscreen = !deviceParameters_.fullscreen;
    deviceParameters_.width = 1024;
    deviceParameters_.height = 768;
    if (deviceParameters_.fullscreen) deviceParameters_.bits = 32;
    device_->applyCreationParams(deviceParameters_);
  } else if (controlShift && event->virtualKey == kKeyScreenshot) {
    takeScreenshot();
  } else if (controlShift && event->virtualKey == kKeyM) {
    reloadSounds();
  }
  return false;
}

void GApplication::takeScreenshot() {
  yvo::IVideoDriver* driver = device_->getVideoDriver();
  yvo::IFilesManager* files = device_->getFilesManager();
  if (!driver || !files || !contentManager_) return;
  // Without a user data folder the name would point at the root of the file system.
  const yvo::WString folder = files->getUserDataDir();
  if (folder.empty()) {
    yvo::CLogWriter::getInstance()->log("No user data folder for the screenshot", 3);
    return;
  }
  auto image = yvo::RefPointer<yvo::CSoftwareImage>::adopt(driver->takeScreenshot());
  if (!image) return;
  // The lowest free number, so a gap left by a deleted screenshot is filled first.
  yvo::WString path;
  for (uint32_t n = 0; n < UINT32_MAX; ++n) {
    path = folder;
    path.append(u"/screenshot");
    path.append(n);
    path.append(u".jpg");
    if (!files->hasFile(path, false)) break;
  }
  if (!contentManager_->save(yvo::kContentTypeImage, image.get(), path, nullptr)) {
    yvo::CLogWriter::getInstance()->log(yvo::WString(u"Could not save screenshot: ") + path, 3);
  }
}

void GApplication::reloadSounds() {
  yvo::CSoundCuePlayer* sounds = device_->getSoundCuePlayer();
  if (!sounds || !contentManager_) return;
  sounds->removeAllCues();
  // The pack the cache still holds would be handed back unchanged: drop it so that the file
  // is read again.
  yvo::NodeCreationContext key;
  key.init(contentManager_.get(), u"sounds/SoundPack.xml");
  if (yvo::IContent* cached = contentManager_->findCached(yvo::kContentTypeSoundPack, key)) {
    contentManager_->remove(cached);
  }
  auto pack = yvo::RefPointer<yvo::IContent>::adopt(
      contentManager_->load(yvo::kContentTypeSoundPack, u"sounds/SoundPack.xml", false));
  if (pack && pack->getTypeCode() == yvo::kContentTypeSoundPack) {
    static_cast<yvo::CSoundPack*>(pack.get())->registerCues(sounds);
  }
}

}  // namespace plimova
