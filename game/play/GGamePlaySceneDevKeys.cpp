// Developer keys of debug mode: money, medals, the win, a fresh day, and the running level
// saved to "save.dat" and restored after a reload of the level.
#include <vector>

#include "engine/device/core/CEventInput.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/CVirtualFile.h"
#include "engine/device/files/CXmlStreamWriter.h"
#include "engine/device/files/IFilesManager.h"
#include "engine/device/files/IReadableFile.h"
#include "engine/device/files/IWritableFile.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CProfile.h"
#include "engine/foundation/Vector3d.h"
#include "engine/foundation/WString.h"
#include "game/app/GApplication.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LevelConfig.h"
#include "game/play/GGamePlayScene.h"
#include "game/play/GLoadingLevelScene.h"

namespace plimova {

namespace {

constexpr int32_t kKeyNumpadPlus = 107;
constexpr int32_t kKeyE = 69;
constexpr int32_t kKeyEnd = 35;
constexpr int32_t kKeySave = 83;
constexpr int32_t kKeyL = 76;
constexpr int32_t kKeyR = 82;
constexpr float kBoostAmount = 1000.0f;
constexpr int32_t kChunkSize = 4096;

// The save lives in the user data directory under the fixed name "save.dat".
yvo::WString saveFilePath(yvo::IFilesManager& files) {
  return files.getUserDataDir() + u"/save.dat";
}

// The level's save data written whole to a temporary file beside "save.dat", which then
// replaces it: an interrupted save leaves the last one intact.
void writeSaveFile(GGameLevelScene& level) {
  yvo::IFilesManager* files = yvo::deviceFilesManager();
  if (!files) return;
  // The save data is first written into this in-memory file, in chunks of kChunkSize bytes.
  auto document =
      yvo::RefPointer<yvo::CVirtualFile>::adopt(new yvo::CVirtualFile(u"save.dat", kChunkSize));
  {
    // The writer lives only inside this block, so it is released before the document's size and
    // bytes are read.
    auto writer =
        yvo::RefPointer<yvo::CXmlStreamWriter>::adopt(new yvo::CXmlStreamWriter(document.get()));
    level.writeSaveData(*writer);
  }
  const yvo::WString path = saveFilePath(*files);
  const yvo::WString temporary = path + u".tmp";
  yvo::IWritableFile* disk = files->openWriteFile(temporary, false);
  if (!disk) return;
  const int32_t size = document->getSize();
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  document->seek(0);
  // A zero size skips both the read and the write, and the empty file is still flushed and renamed
  // over the old save.
  bool written = size == 0 || document->read(bytes.data(), size) == size;
  written = written && (size == 0 || disk->write(bytes.data(), size) == size) && disk->flush();
  disk->release();
  // The temporary file replaces "save.dat" only when read, write and flush all succeeded;
  // otherwise it is removed.
  if (written) written = files->renameFile(temporary, path);
  if (!written) files->removeFile(temporary);
}

}  // namespace

// Returns false for every key, handled or not. config comes from level, so a non-null config also
// means a non-null level.
bool GGamePlayScene::OnDeveloperKey(yvo::CEventInputKeyUp* event) {
  GGameLevelScene* level = levelScene_.get();
  LevelConfig* config = level ? level->getLevelConfig() : nullptr;
  const bool shift = event->shiftDown;
  const bool control = event->controlDown;
  const yvo::Vector3d origin(0.0f, 0.0f, 0.0f);
  switch (event->virtualKey) {
    case kKeyNumpadPlus:
      if (level) level->addMoney(kBoostAmount, kMoneyBoost, origin, yvo::WString());
      break;
    case kKeyE: {
      if (!config) break;
      const float money = level->getMoney(GGameLevelScene::kMoneySlotCount);
      float amount = 0.0f;
      // Without shift the money goes one past the master target; with shift alone one past expert;
      // with both, one past the first target, or back under it when above expert. Example: first
      // target 500, money 300, shift and control: 201 is added, giving 501.
      if (!shift) {
        if (money < config->targetMasterMoney) amount = config->targetMasterMoney - money + 1.0f;
      } else if (!control) {
        if (money < config->targetExpertMoney) amount = config->targetExpertMoney - money + 1.0f;
      } else if (money < config->targetMoney) {
        amount = config->targetMoney - money + 1.0f;
      } else if (money > config->targetExpertMoney) {
        // Back below the first medal, to try the medals again.
        amount = config->targetMoney - money - 1.0f;
      }
      if (amount != 0.0f) level->addMoney(amount, kMoneyBoost, origin, yvo::WString());
      break;
    }
    case kKeyEnd:
      finishLevel(true);
      break;
    case kKeySave:
      if (control && !shift && level) writeSaveFile(*level);
      break;
    case kKeyL:
      if (control && !shift) {
        if (yvo::CProfile* profile = activeProfile()) {
          profile->setBool("Cheat_LoadAfterRestart", true);
        }
        // The flag survives the trip back to the loading scene; restoreSavedLevel reads it and
        // clears it when the level arrives again.
        goBackToType(GLoadingLevelScene::kTypeId, stateNavBackFrom(), stateNavBackTo());
      }
      break;
    case kKeyR:
      if (shift && !control) resetDay(false);
      break;
    default:
      break;
  }
  return false;
}

void GGamePlayScene::restoreSavedLevel() {
  if (!GApplication::isDebugMode()) return;
  yvo::CProfile* profile = activeProfile();
  // The flag is cleared before the file is read, so a missing or bad save is not retried on the
  // next arrival.
  if (!profile || !profile->getBool("Cheat_LoadAfterRestart")) return;
  profile->setBool("Cheat_LoadAfterRestart", false);
  yvo::IFilesManager* files = yvo::deviceFilesManager();
  GGameLevelScene* level = levelScene_.get();
  if (!files || !level || !files->hasFile(saveFilePath(*files), false)) return;
  yvo::IXmlStreamReader* reader = files->openXmlReaderAt(saveFilePath(*files));
  if (!reader) return;
  // Skips declarations, comments and other nodes up to the first element.
  while (reader->readNext() && reader->nodeKind() != yvo::XmlNodeKind::Element) {
  }
  // Only a root element named "SaveData" is handed to the level; any other file is ignored.
  if (reader->nodeKind() == yvo::XmlNodeKind::Element && reader->tagName() == u"SaveData") {
    level->readSaveData(*reader);
  }
  reader->release();
}

}  // namespace plimova
