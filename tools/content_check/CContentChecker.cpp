/*
 * Checks a built content folder or .zca archive for the game: it mounts the content into its own
 * files manager and loads it through a content manager built on video and audio drivers that draw
 * and play nothing. run installs a CheckDevice so anything reading through the global device sees
 * the mounted content, reads which settings the level configs use, checks that every file row of
 * the content contract exists for each setting, scans the listed XML files, and then runs the
 * check stages. Problems and warnings are kept as "file:line: rule: detail" lines. Decoded
 * pictures are remembered process-wide by name and bytes, so copies of the same content decode
 * each picture once.
 */
#include "tools/content_check/CContentChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "engine/audio/CNullAudioDriver.h"
#include "engine/audio/CSoundCue.h"
#include "engine/audio/CSoundDecoder.h"
#include "engine/audio/CSoundPack.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorImage.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/content/CImageTexture.h"
#include "engine/device/content/CSoundLoadersRegistry.h"
#include "engine/device/core/CDeviceParameters.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/CMemoryReadableFile.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/CLogWriter.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/String.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/NodeFactory.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CSoftwareImage.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/CAtlasTextureCollection.h"
#include "engine/widgets/IFont.h"
#include "engine/widgets/ParticleCollection.h"
#include "game/app/AssetArchivePassword.h"
#include "game/content/GContentContract.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/GameNames.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelNodeClasses.h"
#include "game/level/LevelsConfiguration.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/map/GMapPathCollection.h"
#include "game/program/GameClassRegistry.h"
#include "tools/content_check/CheckingText.h"
#include "tools/content_check/CheckingXml.h"

namespace plimova {

using namespace yvo;
using namespace checking;

namespace {

// A texture that only knows its size: enough for the readers to place atlas rectangles.
class SizeOnlyTexture : public IDriverTexture {
 public:
  explicit SizeOnlyTexture(Dimension2d size) : size_(size) {}
  // No pixels exist, so there is nothing to lock.
  void* lock(bool) override { return nullptr; }
  void unlock() override {}
  Dimension2d getImageSize() const override { return size_; }
  Dimension2d getSize() const override { return size_; }
  int32_t getDriverType() const override { return 0; }
  ColorFormat getColorFormat() const override { return A8R8G8B8; }
  int32_t getPitch() const override { return 0; }
  bool hasMipMaps() const override { return false; }
  void regenerateMipMapLevels() override {}
  bool isRenderTarget() const override { return false; }
  CSoftwareImage* getSourceImage() const override { return nullptr; }
  void releaseSourceImage() override {}
  bool isFrameBufferObject() const override { return false; }
  void bindRenderTarget() override {}
  void unbindRenderTarget() override {}

 private:
  Dimension2d size_;
};

class CheckVideoDriver : public CNullDriver {
 public:
  CheckVideoDriver() : CNullDriver(CDeviceParameters(), nullptr) {}
  // Textures carry only the image's width and height; a null image gives no texture.
  IDriverTexture* createTextureFromImage(CSoftwareImage* image) override {
    if (!image) return nullptr;
    return new SizeOnlyTexture(Dimension2d(image->getWidth(), image->getHeight()));
  }
};

// Decoding the pictures is much of a check's work, and a check reads of a picture only whether
// it decodes and its size (the textures keep nothing else). The content tests check many copies
// that differ from the built content in one file each: what a picture gave is kept for its path
// and bytes, for every check of the process, and a picture is decoded once.
class KeptImageProcessor : public CContentProcessorImage {
 public:
  // Reads the whole file into memory to form the key (file name, bytes), so the same name with
  // different bytes decodes separately. The first time a key is seen, the engine's processor
  // decodes the picture and its result is recorded. Later loads give back a pixel-less image of
  // the recorded format and size, or log and return null when the first decode failed.
  IContent* load(CContentManager* manager, IReadableFile* file,
                 const NodeCreationContext& context) override {
    if (!file) return nullptr;
    // std::max keeps a negative getSize from turning into a huge size_t.
    std::string bytes(static_cast<size_t>(std::max(file->getSize(), 0)), '\0');
    int32_t got = 0;
    while (got < static_cast<int32_t>(bytes.size())) {
      const int32_t n =
          file->read(&bytes[static_cast<size_t>(got)], static_cast<int32_t>(bytes.size()) - got);
      // A short or failed read ends the loop, and the buffer is trimmed to the bytes that actually
      // arrived.
      if (n <= 0) break;
      got += n;
    }
    bytes.resize(static_cast<size_t>(got));
    std::pair<std::string, std::string> key(narrow(file->getFileName()), std::move(bytes));
    // The lock is held through the decode, so a second load of the same key waits and then finds
    // it recorded.
    std::lock_guard<std::mutex> lock(mutex());
    auto found = kept().find(key);
    if (found == kept().end()) {
      // The read loop above consumed the file, so it is rewound before the engine decodes it.
      file->seek(0, false);
      IContent* image = CContentProcessorImage::load(manager, file, context);
      Kept picture;
      // Any result that is not a CSoftwareImage, null included, is recorded with read false, so
      // every later load of those bytes fails as well.
      if (auto* decoded = dynamic_cast<CSoftwareImage*>(image)) {
        picture = {true, decoded->getColorFormat(), decoded->getWidth(), decoded->getHeight(),
                   decoded->getMarker()};
      }
      kept().emplace(std::move(key), picture);
      return image;
    }
    const Kept& picture = found->second;
    if (!picture.read) {
      // As the engine's processor says it.
      CLogWriter::getInstance()->log(
          String("Can't load image: ") + String(file->getFileName().c_str()), kLogWarning);
      return nullptr;
    }
    // The size without the pixels, which nothing of the check reads.
    auto* image = new CSoftwareImage(context, picture.format, picture.width, picture.height,
                                     nullptr, true, false);
    image->setMarker(picture.marker);
    return image;
  }

 private:
  struct Kept {
    bool read = false;
    ColorFormat format = A8R8G8B8;
    int32_t width = 0;
    int32_t height = 0;
    bool marker = false;
  };
  // Function-local statics: one map and one mutex for the whole process, made on first use and
  // shared by every checker and every thread.
  static std::map<std::pair<std::string, std::string>, Kept>& kept() {
    static std::map<std::pair<std::string, std::string>, Kept> pictures;
    return pictures;
  }
  static std::mutex& mutex() {
    static std::mutex guard;
    return guard;
  }
};

// The engine's processors, with the pictures' kept.
class CheckProcessors : public CContentProcessorsManager {
 public:
  using CContentProcessorsManager::CContentProcessorsManager;
  IContentProcessor* getProcessor(ContentTypeCode code) override {
    // Only image loads go through the picture cache; every other content type uses the engine's
    // processor.
    if (code == kContentTypeImage) return images_.get();
    return CContentProcessorsManager::getProcessor(code);
  }

 private:
  RefPointer<KeptImageProcessor> images_ =
      RefPointer<KeptImageProcessor>::adopt(new KeptImageProcessor());
};

// Decodes every sound the sound pack names and notes the ones that do not decode.
class CheckAudioDriver : public CNullAudioDriver {
 public:
  CheckAudioDriver() : CNullAudioDriver(CDeviceParameters(), nullptr, nullptr) {}
  ISoundSource* createSoundFromFile(IReadableFile* file,
                                    const NodeCreationContext& context) override {
    auto decoder = RefPointer<CSoundDecoder>::adopt(
        CEngineServices::getInstance()->getSoundLoadersRegistry()->loadSound(file, context));
    // The decoder is adopted, so it is released on return. nullptr is returned in every case, so
    // no playable source is made and loading a sound only runs it through the decoder.
    if (!decoder || decoder->getLength() <= 0) failed.push_back(narrow(file->getFileName()));
    return nullptr;
  }
  std::vector<std::string> failed;
};

template <typename Node>
BaseNode* makePlaceholder(const NodeCreationContext& context) {
  // Built with no parent, as the factory's callers attach it.
  return new Node(context, nullptr, nullptr);
}

// The game's node classes that exist load as themselves; the ones not built yet load as the
// engine node they derive from, so their files still read whole.
void registerNodeClasses() {
  // The factory is the engine services' global one, so these registrations hold for every later
  // load in the process, not only this checker's.
  NodeFactory* factory = CEngineServices::getInstance()->getNodeFactory();
  registerLevelNodeClasses(*factory);
  for (const char16_t* name : {u"GClientNode", u"GHeroNode", u"GStaffNode"})
    factory->registerNodeClass(name, &makePlaceholder<ControlNode>);
  for (const char16_t* name :
       {u"GIntroScene", u"GLogosScene", u"GMainMenuScene", u"GSelectPlayerScene",
        u"GSelectPlayerInputNameScene", u"GOptionsScene", u"GInGameMenuScene"})
    factory->registerNodeClass(name, &makePlaceholder<SceneNode>);
  // The rest of the game's registry (effect, mover and sector nodes among them) as the game
  // registers it once loaded.
  registerGameClasses(*factory, getLoadedGameClasses());
}

}  // namespace

namespace {

// settingPath rewrites paths under this atlas prefix as well as the setting folders; kSettingCount
// bounds the setting numbers taken from the level configs.
constexpr char kSettingAtlasPrefix[] = "atlases/Setting";
constexpr int32_t kSettingCount = 4;

}  // namespace

namespace {

// While the check runs, the global device reads the mounted content: a level scene made by the
// check reads the mini-game tables through it, from the content checked.
class CheckDevice : public CYVODevice {
 public:
  // Remembers the device that was global before installing itself; the destructor puts it back, so
  // the swap lasts exactly as long as this object.
  explicit CheckDevice(CFilesManager* files) : previous_(getDevice()) {
    filesManager_ = RefPointer<IFilesManager>::retain(files);
    setGlobalDevice(this);
  }
  ~CheckDevice() override { setGlobalDevice(previous_); }

 private:
  CYVODevice* previous_;
};

}  // namespace

// The members are built in declaration order, so files and both drivers exist before the
// constructor body makes the processors and content manager that use them. kept holds loaded
// content alive for the checker's lifetime.
struct CContentChecker::Impl {
  RefPointer<CFilesManager> files = RefPointer<CFilesManager>::adopt(new CFilesManager());
  RefPointer<CheckVideoDriver> video = RefPointer<CheckVideoDriver>::adopt(new CheckVideoDriver());
  RefPointer<CheckAudioDriver> audio = RefPointer<CheckAudioDriver>::adopt(new CheckAudioDriver());
  RefPointer<CContentProcessorsManager> processors;
  RefPointer<CContentManager> content;
  std::vector<RefPointer<IContent>> kept;

  Impl() {
    processors = RefPointer<CContentProcessorsManager>::adopt(new CheckProcessors(
        video.get(), audio.get(), files.get(), CEngineServices::getInstance()->getNodeFactory()));
    content = RefPointer<CContentManager>::adopt(
        new CContentManager(video.get(), files.get(), processors.get()));
  }

  RefPointer<IContent> load(ContentTypeCode type, const std::string& path) {
    // The path is widened for the engine, and the reference the content manager returns is
    // adopted.
    return RefPointer<IContent>::adopt(content->load(type, wide(path), false));
  }

  // name is set once the file opens, even if the read then fails. An empty file succeeds without
  // reading; a short read returns false with bytes still sized to the full length.
  bool readAll(const std::string& path, std::vector<uint8_t>& bytes, WString* name = nullptr) {
    auto file = RefPointer<IReadableFile>::adopt(files->openReadFile(wide(path)));
    if (!file) return false;
    if (name) *name = file->getFileName();
    bytes.resize(static_cast<size_t>(file->getSize()));
    return bytes.empty() || file->read(bytes.data(), static_cast<int32_t>(bytes.size())) ==
                                static_cast<int32_t>(bytes.size());
  }
};

CContentChecker::CContentChecker() : impl_(new Impl()) {
  // Registration runs again for each checker that is made.
  registerNodeClasses();
}

CContentChecker::~CContentChecker() = default;

bool CContentChecker::mount(const std::string& path) {
  // A path ending in ".zca" and longer than those four characters mounts as an archive with the
  // game's password; anything else, such as "content/", mounts as a folder with no password.
  const bool archive = path.size() > 4 && path.compare(path.size() - 4, 4, ".zca") == 0;
  // What another mount may add is read afresh.
  existing_.clear();
  xmlTexts_.clear();
  IVirtualFilesReader* reader =
      impl_->files->mountArchive(wide(path), archive ? kAssetArchivePassword : nullptr);
  // An archive opened under the wrong password is taken to show up as empty, so zero entries
  // counts as failure; a folder fails only when no reader comes back.
  if (!reader || (archive && reader->getFileCount() == 0)) {
    fail(path, 0, "mount",
         archive ? "the archive has no entries under the game's password" : "not a content folder");
    return false;
  }
  return true;
}

void CContentChecker::fail(const std::string& file, int32_t line, const std::string& rule,
                           const std::string& detail) {
  problems_.push_back(file + ":" + std::to_string(line) + ": " + rule + ": " + detail);
}

void CContentChecker::warn(const std::string& file, int32_t line, const std::string& rule,
                           const std::string& detail) {
  warnings_.push_back(file + ":" + std::to_string(line) + ": " + rule + ": " + detail);
}

// Turns a path written for setting 1 into the same path for another setting. E.g.
// "atlases/Setting1.xml" with setting 3: first is "atlases/Setting1.", so the result is
// "atlases/Setting" + "3" + "." + "xml" = "atlases/Setting3.xml". The last two characters of first
// are dropped and only the separator is put back, so this works for one-digit settings. Paths
// under neither prefix come back unchanged.
std::string CContentChecker::settingPath(const std::string& path, int32_t setting) {
  const std::string number = std::to_string(setting);
  for (const std::string& first : {std::string(content::kSettingFolderPrefix) + "1/",
                                   std::string(kSettingAtlasPrefix) + "1."}) {
    if (path.compare(0, first.size(), first) == 0)
      return first.substr(0, first.size() - 2) + number + first.back() + path.substr(first.size());
  }
  return path;
}

int32_t CContentChecker::laterSettingOf(const std::string& path) {
  // Gives 2, 3 or 4 for a path inside that setting's folder, and 0 for setting 1 or a path outside
  // every setting folder.
  for (int32_t setting = 2; setting <= 4; ++setting) {
    const std::string folder =
        std::string(content::kSettingFolderPrefix) + std::to_string(setting) + "/";
    if (path.compare(0, folder.size(), folder) == 0) return setting;
  }
  return 0;
}

std::string CContentChecker::inSettingOf(const std::string& path, const LevelConfig& level) {
  return settingPath(path, level.settingIndex);
}

void CContentChecker::readSettings() {
  // Setting 1 is always checked, even when neither config file exists; a missing file is skipped.
  // As a set, repeated values collapse and iteration runs in ascending order, so setting 1 comes
  // first.
  settings_ = {1};
  for (const char* path : {content::kLevelConfigsPath, content::kLevelConfigsEasyPath}) {
    auto file = RefPointer<IReadableFile>::adopt(impl_->files->openReadFile(wide(path)));
    if (!file) continue;
    CXmlStreamReader reader(file.get());
    while (reader.readNext()) {
      if (reader.nodeKind() != XmlNodeKind::Element || reader.tagName() != u"SettingIndex")
        continue;
      // The reader's own default; a setting outside 1..4 is refused with its level.
      const int32_t setting = reader.attributeInt(u"Value", 1);
      if (setting >= 1 && setting <= kSettingCount) settings_.insert(setting);
    }
  }
}

IXmlStreamReader* CContentChecker::openXml(const std::string& path) {
  return impl_->files->openXmlReaderAt(wide(path));
}

bool CContentChecker::exists(const std::string& path) {
  // False answers are cached too; mount clears the cache.
  auto known = existing_.find(path);
  if (known != existing_.end()) return known->second;
  auto file = RefPointer<IReadableFile>::adopt(impl_->files->openReadFile(wide(path)));
  return existing_[path] = file != nullptr;
}

bool CContentChecker::readAll(const std::string& path, std::vector<uint8_t>& bytes) {
  return impl_->readAll(path, bytes);
}

int32_t CContentChecker::XmlText::line(int32_t ordinal) const {
  // An ordinal outside the recorded elements gives 0, the same "no line" value that fail accepts.
  return ordinal >= 0 && ordinal < static_cast<int32_t>(lines.size()) ? lines[ordinal] : 0;
}

RefPointer<IReadableFile> CContentChecker::XmlText::open() const {
  // The memory file reads this XmlText's own bytes, so the XmlText must outlive it; const_cast is
  // there because the constructor takes a non-const pointer.
  return RefPointer<IReadableFile>::adopt(new CMemoryReadableFile(
      const_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()), name, false));
}

// Unreadable paths are cached as a null entry, so they return nullptr without being read again
// until the next mount. lines maps each element's ordinal to its source line, as XmlText::line
// looks it up.
const CContentChecker::XmlText* CContentChecker::xmlText(const std::string& path) {
  auto found = xmlTexts_.find(path);
  if (found != xmlTexts_.end()) return found->second.get();
  auto text = std::make_unique<XmlText>();
  if (impl_->readAll(path, text->bytes, &text->name)) {
    text->lines = elementLines(text->bytes);
  } else {
    text.reset();
  }
  // The returned pointer stays valid until mount clears xmlTexts_, because the map owns the text.
  return (xmlTexts_[path] = std::move(text)).get();
}

RefPointer<IContent> CContentChecker::load(ContentTypeCode type, const std::string& path) {
  return impl_->load(type, path);
}

void CContentChecker::keep(const RefPointer<IContent>& loaded) {
  // Holds loaded content alive until the checker is destroyed, so the stages can look back at it.
  impl_->kept.push_back(loaded);
}

CFilesManager* CContentChecker::files() const {
  return impl_->files.get();
}

CContentManager* CContentChecker::contentManager() const {
  return impl_->content.get();
}

const std::vector<std::string>& CContentChecker::undecodedSounds() const {
  // Grows as the sound pack loads sounds; it stays empty until then.
  return impl_->audio->failed;
}

bool CContentChecker::run() {
  using content::RowKind;
  // Lives for the whole run, so every stage below reads the mounted content through the global
  // device.
  CheckDevice device(impl_->files.get());
  // Must come before the loops below, which iterate settings_.
  readSettings();
  for (const auto& row : content::contractRows()) {
    if (row.kind != RowKind::File) continue;
    for (int32_t setting : settings_) {
      const std::string path = settingPath(row.file, setting);
      // The detail is the row's name for the setting 1 path and the rewritten path otherwise.
      if (!exists(path)) fail(path, 0, "file missing", path == row.file ? row.name : path);
      // Since setting 1 comes first, a row that is not setting-scoped is checked once, at its own
      // path, and the loop stops there.
      if (!settingScoped(row.file)) break;
    }
  }
  for (const char* xml :
       {"levels/common/ResourceConfigs.xml", "levels/common/LocationConfigs.xml",
        "levels/common/StaffConfigs.xml", "levels/common/ClientConfigs.xml",
        "levels/common/ClientWishListConfigs.xml", "levels/common/LevelConfigs.xml",
        "levels/common/LevelConfigsEasy.xml", "levels/setting1/Upgrades.xml",
        "levels/setting1/UpgradesEasy.xml", "atlases/Characters.xml", "atlases/Locations.xml",
        "atlases/Setting1.xml", content::kLevelScenePath, content::kSettingTemplatesPath,
        content::kCommonTemplatesPath, content::kBallConfigurationPath,
        content::kDanceConfigurationPath, content::kRoulConfigurationPath,
        "scenes/LogosScene.zscn"}) {
    // A file missing here is skipped without a problem; setting-scoped files are scanned once per
    // setting in use.
    for (int32_t setting : settings_) {
      if (exists(settingPath(xml, setting))) scanXml(settingPath(xml, setting));
      if (!settingScoped(xml)) break;
    }
  }
  // The scene lists are scanned once each, not per setting.
  for (const char* xml : content::kShellScenePaths) {
    if (exists(xml)) scanXml(xml);
  }
  for (const char* xml : content::kResultScenePaths) {
    if (exists(xml)) scanXml(xml);
  }
  for (const char* xml : content::kPlayScenePaths) {
    if (exists(xml)) scanXml(xml);
  }
  for (const char* xml : content::kShopScenePaths) {
    if (exists(xml)) scanXml(xml);
  }
  checkAtlases();
  checkFonts();
  checkSounds();
  checkConfigurations();
  checkLevelsPay();
  checkDictionary();
  checkShopOffers();
  checkTutorialClicks();
  checkScenes();
  checkLevels();
  checkTutorialNames();
  checkMapPaths();
  // Warnings do not change the result; only recorded problems fail the run.
  return problems_.empty();
}

}  // namespace plimova
