#include "tools/content_check/CContentChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/audio/CNullAudioDriver.h"
#include "engine/audio/CSoundCue.h"
#include "engine/audio/CSoundDecoder.h"
#include "engine/audio/CSoundPack.h"
#include "engine/device/content/CContentManager.h"
#include "engine/device/content/CContentProcessorsManager.h"
#include "engine/device/content/CImageTexture.h"
#include "engine/device/content/CSoundLoadersRegistry.h"
#include "engine/device/core/CDeviceParameters.h"
#include "engine/device/core/CYVODevice.h"
#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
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
#include "game/level/LevelNodeClasses.h"
#include "game/level/LevelsConfiguration.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/UpgradesConfiguration.h"
#include "game/map/GMapPathCollection.h"
#include "game/program/GameClassRegistry.h"
#include "tools/content_check/CheckingText.h"

namespace plimova {

using namespace yvo;
using namespace checking;

namespace {

// A texture that only knows its size: enough for the readers to place atlas rectangles.
class SizeOnlyTexture : public IDriverTexture {
 public:
  explicit SizeOnlyTexture(Dimension2d size) : size_(size) {}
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
  IDriverTexture* createTextureFromImage(CSoftwareImage* image) override {
    if (!image) return nullptr;
    return new SizeOnlyTexture(Dimension2d(image->getWidth(), image->getHeight()));
  }
};

// Decodes every sound the sound pack names and notes the ones that do not decode.
class CheckAudioDriver : public CNullAudioDriver {
 public:
  CheckAudioDriver() : CNullAudioDriver(CDeviceParameters(), nullptr, nullptr) {}
  ISoundSource* createSoundFromFile(IReadableFile* file,
                                    const NodeCreationContext& context) override {
    auto decoder = RefPointer<CSoundDecoder>::adopt(
        CEngineServices::getInstance()->getSoundLoadersRegistry()->loadSound(file, context));
    if (!decoder || decoder->getLength() <= 0) failed.push_back(narrow(file->getFileName()));
    return nullptr;
  }
  std::vector<std::string> failed;
};

template <typename Node>
BaseNode* makePlaceholder(const NodeCreationContext& context) {
  return new Node(context, nullptr, nullptr);
}

// The game's node classes that exist load as themselves; the ones not built yet load as the
// engine node they derive from, so their files still read whole.
void registerNodeClasses() {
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

// Lines of the element starts of an XML text, in document order, for problem reports.
std::vector<int32_t> elementLines(const std::vector<uint8_t>& bytes) {
  std::u16string text;
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  } else {
    for (uint8_t b : bytes) text.push_back(b);  // markup is ASCII; that is all we count
  }
  std::vector<int32_t> lines;
  int32_t line = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') ++line;
    if (text[i] != u'<' || i + 1 >= text.size()) continue;
    const char16_t next = text[i + 1];
    if (next == u'!' && text.compare(i, 4, u"<!--") == 0) {
      const size_t end = text.find(u"-->", i);
      for (size_t k = i; k < end && k < text.size(); ++k)
        if (text[k] == u'\n') ++line;
      if (end == std::u16string::npos) break;
      i = end;
      continue;
    }
    if (next != u'/' && next != u'?' && next != u'!') lines.push_back(line);
  }
  return lines;
}

// "a/b" among direct children, one level at a time.
BaseNode* findNodePath(BaseNode* from, const std::string& path) {
  size_t at = 0;
  while (from && at <= path.size()) {
    const size_t slash = path.find('/', at);
    const std::string part =
        path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    from = from->findChildByName(nameId(part.c_str()), 1);
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  return from;
}

std::string hex4(char16_t c) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text(4, '0');
  for (int32_t i = 3; i >= 0; --i, c = static_cast<char16_t>(c >> 4)) text[i] = kDigits[c & 15];
  return text;
}

bool hasAttribute(const IXmlStreamReader& reader, const char16_t* name) {
  for (int32_t i = 0; i < reader.countAttributes(); ++i) {
    if (reader.attributeNameAt(i) == WString(name)) return true;
  }
  return false;
}

bool inList(const std::vector<const char*>& list, const std::string& name) {
  for (const char* item : list)
    if (name == item) return true;
  return false;
}

bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

}  // namespace

namespace {

// While the check runs, the global device reads the mounted content: a level scene made by the
// check reads the mini-game tables through it, from the content checked.
class CheckDevice : public CYVODevice {
 public:
  explicit CheckDevice(CFilesManager* files) : previous_(getDevice()) {
    filesManager_ = RefPointer<IFilesManager>::retain(files);
    setGlobalDevice(this);
  }
  ~CheckDevice() override { setGlobalDevice(previous_); }

 private:
  CYVODevice* previous_;
};

}  // namespace

struct CContentChecker::Impl {
  RefPointer<CFilesManager> files = RefPointer<CFilesManager>::adopt(new CFilesManager());
  RefPointer<CheckVideoDriver> video = RefPointer<CheckVideoDriver>::adopt(new CheckVideoDriver());
  RefPointer<CheckAudioDriver> audio = RefPointer<CheckAudioDriver>::adopt(new CheckAudioDriver());
  RefPointer<CContentProcessorsManager> processors;
  RefPointer<CContentManager> content;
  std::vector<RefPointer<IContent>> kept;

  Impl() {
    processors = RefPointer<CContentProcessorsManager>::adopt(new CContentProcessorsManager(
        video.get(), audio.get(), files.get(), CEngineServices::getInstance()->getNodeFactory()));
    content = RefPointer<CContentManager>::adopt(
        new CContentManager(video.get(), files.get(), processors.get()));
  }

  RefPointer<IContent> load(ContentTypeCode type, const std::string& path) {
    return RefPointer<IContent>::adopt(content->load(type, wide(path), false));
  }

  bool readAll(const std::string& path, std::vector<uint8_t>& bytes) {
    auto file = RefPointer<IReadableFile>::adopt(files->openReadFile(wide(path)));
    if (!file) return false;
    bytes.resize(static_cast<size_t>(file->getSize()));
    return bytes.empty() || file->read(bytes.data(), static_cast<int32_t>(bytes.size())) ==
                                static_cast<int32_t>(bytes.size());
  }
};

CContentChecker::CContentChecker() : impl_(new Impl()) {
  registerNodeClasses();
}

CContentChecker::~CContentChecker() = default;

bool CContentChecker::mount(const std::string& path) {
  const bool archive = path.size() > 4 && path.compare(path.size() - 4, 4, ".zca") == 0;
  IVirtualFilesReader* reader =
      impl_->files->mountArchive(wide(path), archive ? kAssetArchivePassword : nullptr);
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

IXmlStreamReader* CContentChecker::openXml(const std::string& path) {
  return impl_->files->openXmlReaderAt(wide(path));
}

bool CContentChecker::exists(const std::string& path) {
  auto file = RefPointer<IReadableFile>::adopt(impl_->files->openReadFile(wide(path)));
  return file != nullptr;
}

bool CContentChecker::run() {
  using content::RowKind;
  CheckDevice device(impl_->files.get());
  for (const auto& row : content::contractRows()) {
    if (row.kind == RowKind::File && !exists(row.file)) fail(row.file, 0, "file missing", row.name);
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
    if (exists(xml)) scanXml(xml);
  }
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
  checkMapPaths();
  return problems_.empty();
}

void CContentChecker::checkMapPaths() {
  struct PathFile {
    const char* path;
    // Scooters and the airplane come in and leave out of sight, this far beyond the edges.
    float margin;
  };
  static const PathFile kFiles[] = {{"scenes/MapCarPaths.xml", 0.0f},
                                    {"scenes/MapScooterPaths.xml", 200.0f},
                                    {"scenes/MapPlanePaths.xml", 200.0f},
                                    {"scenes/MapHumanPaths.xml", 0.0f}};
  static const char kPicture[] = "scenes/images/Map/MapBackground.png";
  Dimension2d size;
  bool sized = false;
  for (const PathFile& file : kFiles) {
    if (!exists(file.path)) continue;
    if (!sized) {
      sized = true;
      auto loaded = impl_->load(kContentTypeImageTexture, kPicture);
      auto* picture = dynamic_cast<CImageTexture*>(loaded.get());
      if (picture && picture->getDriverTexture()) {
        size = picture->getDriverTexture()->getImageSize();
      } else {
        fail(kPicture, 0, "map picture unreadable", "map path points cannot be placed");
      }
    }

    // The path reader reads a "Path" up to the next "Path" end tag, so a self-closing one
    // takes the points of the path after it.
    std::vector<uint8_t> bytes;
    if (!impl_->readAll(file.path, bytes)) {
      fail(file.path, 0, "unreadable", "cannot be read");
      continue;
    }
    const std::vector<int32_t> lines = elementLines(bytes);
    auto scanned = RefPointer<IReadableFile>::adopt(impl_->files->openReadFile(wide(file.path)));
    CXmlStreamReader scanner(scanned.get());
    int32_t ordinal = -1;
    while (scanner.readNext()) {
      if (scanner.nodeKind() != XmlNodeKind::Element) continue;
      ++ordinal;
      if (narrow(scanner.tagName()) != "Path" || !scanner.isSelfClosing()) continue;
      const int32_t line = ordinal < static_cast<int32_t>(lines.size()) ? lines[ordinal] : 0;
      fail(file.path, line, "self-closing Path",
           "<Path/> takes the points of the path after it as its own");
    }

    IXmlStreamReader* reader = openXml(file.path);
    if (!reader) continue;
    auto paths = RefPointer<GMapPathCollection>::adopt(new GMapPathCollection());
    const bool whole = paths->load(*reader);
    reader->release();
    if (!whole) fail(file.path, 0, "map paths unreadable", "the file ends before </Paths>");
    if (size.width == 0 && size.height == 0) continue;
    const float right = static_cast<float>(size.width) + file.margin;
    const float bottom = static_cast<float>(size.height) + file.margin;
    for (uint32_t i = 0; i < paths->getPathCount(); ++i) {
      const GMapPath* path = paths->getPath(i);
      for (uint32_t k = 0; k < path->points.size(); ++k) {
        const GMapPathPoint& point = path->points[k];
        if (point.x >= -file.margin && point.x <= right && point.y >= -file.margin &&
            point.y <= bottom)
          continue;
        fail(file.path, 0, "map path point outside the map",
             "path " + nameText(path->id) + " point " + std::to_string(k) + " at (" +
                 std::to_string(point.x) + ", " + std::to_string(point.y) + ")");
      }
    }
  }
}

// One pass of the XML reader over a file, with the rules the game's readers rely on.
void CContentChecker::scanXml(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!impl_->readAll(path, bytes)) return fail(path, 0, "unreadable", "cannot be read");
  const std::vector<int32_t> lines = elementLines(bytes);
  auto file = RefPointer<IReadableFile>::adopt(impl_->files->openReadFile(wide(path)));
  CXmlStreamReader reader(file.get());
  std::vector<std::string> stack;
  // Names of the open scene nodes, for naming the node a rule refuses.
  std::vector<std::string> nodeNames;
  std::string root, state, actionType;
  int32_t ordinal = -1, frame = 0, miniGameLevels = 0;
  // The mini-game loaders take "level" records wherever they stand, up to the first end of
  // "MiniGame".
  const bool miniGame =
      isOneOf(path, {content::kBallConfigurationPath, content::kDanceConfigurationPath,
                     content::kRoulConfigurationPath});
  bool miniGameEnded = false;
  while (reader.readNext()) {
    if (reader.nodeKind() == XmlNodeKind::ElementEnd) {
      if (miniGame && narrow(reader.tagName()) == "MiniGame") miniGameEnded = true;
      if (!nodeNames.empty() && narrow(reader.tagName()) == "SceneNode") nodeNames.pop_back();
      if (!stack.empty()) stack.pop_back();
      continue;
    }
    if (reader.nodeKind() != XmlNodeKind::Element) continue;
    ++ordinal;
    const int32_t line = ordinal < static_cast<int32_t>(lines.size()) ? lines[ordinal] : 0;
    const std::string name = narrow(reader.tagName());
    const std::string parent = stack.empty() ? "" : stack.back();
    const size_t depth = stack.size();
    if (depth == 0) root = name;
    const bool closed = reader.isSelfClosing();

    if (root == "ObjectConfigurations" || root == "LevelsConfiguration") {
      const bool record =
          root == "ObjectConfigurations"
              ? depth == 1 && isOneOf(name, {"Location", "Resource", "Client", "Staff"})
              : isOneOf(name, {"Level", "ClientsQueue", "Pair", "LocationTypes", "ChainBonuses",
                               "NextClientPlaceBoosts"});
      const bool container =
          isOneOf(name, {"ProvidedResources", "AdditionalItems", "ResourceTimings", "TalkActions"});
      if (closed && (record || container))
        fail(path, line, "self-closing record or container",
             "<" + name + "/> is read on to an end tag it does not have");
      const bool valueElement =
          depth == 2 && !container &&
          !isOneOf(name, {"ClientsQueue", "LocationTypes", "Resource"}) &&
          isOneOf(parent, {"Location", "Resource", "Client", "Staff", "Level"}) &&
          root == (parent == "Level" ? "LevelsConfiguration" : "ObjectConfigurations");
      if (valueElement && !hasAttribute(reader, u"Value"))
        fail(path, line, "value element without Value", "<" + name + "> in <" + parent + ">");
      // The reader takes a filter it does not know for the sequential one, silently.
      if (isOneOf(name, {"ClientWishList", "Resource"}) && hasAttribute(reader, u"Filter")) {
        const WString filter = reader.attributeText(u"Filter");
        if (wishListFilterName(wishListFilterFromName(filter)) != filter)
          fail(path, line, "unknown wish-list filter", narrow(filter));
      }
    } else if (root == "Upgrades") {
      if (closed && isOneOf(name, {"Upgrades", "Level", "Locations", "Staff", "Env"}))
        fail(path, line, "self-closing record or container", "<" + name + "/>");
    } else if (root == "SceneNode") {
      if (name == "SceneNode" && closed &&
          (hasAttribute(reader, u"Type") || hasAttribute(reader, u"ClassOverride")))
        fail(path, line, "self-closing record or container",
             "a typed SceneNode without an end tag");
      if (name == "SceneNode" && !closed) nodeNames.push_back("");
      if (name == "string" && parent == "Properties" && !nodeNames.empty() &&
          reader.attributeText(u"Name") == WString(u"Name"))
        nodeNames.back() = narrow(reader.attributeText(u"Value"));
      const std::string node = nodeNames.empty() ? "" : nodeNames.back();
      const bool transition = inList(content::transitionStates(), state);
      if (name == "State" && parent == "States") {
        state = narrow(reader.attributeText(u"Name"));
        frame = 0;
      } else if (parent == "State" && isOneOf(name, {"Animator", "StartAnimator", "EndAnimator"})) {
        actionType = narrow(reader.attributeText(u"Type"));
        frame = 0;
        if (name == "Animator" && inList(content::awaitedStates(), state) &&
            isOneOf(actionType, {"SetProps", "SetStates"}))
          fail(path, line, "awaited state never ends",
               "state " + state + " has " + actionType + " among its main actions");
        if (name == "Animator" && transition && isOneOf(actionType, {"SetProps", "SetStates"}))
          fail(path, line, "transition never ends",
               "node " + node + ", state " + state + " has " + actionType +
                   " among its main actions");
      } else if (name == "KeyFrame" && parent == "Animator") {
        if (inList(content::leavingStates(), state) && hasAttribute(reader, u"g") &&
            reader.attributeInt(u"g", -1) >= 0 && reader.attributeInt(u"g", -1) <= frame)
          fail(path, line, "leaving animation loops",
               "state " + state + " jumps back, so the client never leaves");
        if (transition && hasAttribute(reader, u"g"))
          fail(path, line, "transition never ends",
               "node " + node + ", state " + state + " has a looping key frame");
        ++frame;
      }
    } else if (miniGame && !miniGameEnded) {
      // Every element inside a record is read by its "value".
      if (name == "level") {
        ++miniGameLevels;
      } else if (std::find(stack.begin(), stack.end(), "level") != stack.end()) {
        if (!hasAttribute(reader, u"value")) {
          fail(path, line, "value element without value", "<" + name + "> reads as 0 or empty");
        } else if (name == "ImageFilenames" && !exists(narrow(reader.attributeText(u"value")))) {
          fail(path, line, "mini-game image missing", narrow(reader.attributeText(u"value")));
        }
      }
    } else if (root == "AtlasTextureCollection" && name == "t") {
      const std::string entry = narrow(reader.attributeText(u"n"));
      auto found = atlasNameLines_.find(entry);
      if (found != atlasNameLines_.end()) {
        fail(path, line, "atlas name used twice",
             entry + " is already defined at " + found->second.first + ":" +
                 std::to_string(found->second.second));
      } else {
        atlasNameLines_[entry] = {path, line};
      }
    }
    if (!closed) stack.push_back(name);
  }
  if (miniGame && miniGameLevels == 0)
    fail(path, 0, "mini-game configuration without level", "every level plays the defaults");
}

void CContentChecker::checkAtlases() {
  for (const char* path :
       {"atlases/Characters.xml", "atlases/Locations.xml", "atlases/Setting1.xml",
        content::kMainMenuAtlasPath, content::kMapAtlasPath}) {
    auto loaded = impl_->load(kContentTypeAtlasCollection, path);
    auto* atlas = dynamic_cast<CAtlasTextureCollection*>(loaded.get());
    if (!atlas) {
      fail(path, 0, "atlas unreadable", "the atlas reader made nothing");
      continue;
    }
    impl_->kept.push_back(loaded);
    for (uint32_t i = 0; i < atlas->getAtlasTextureCount(); ++i) {
      CAtlasTexture* texture = atlas->getAtlasTexture(i);
      if (!texture) continue;
      const std::string name = narrow(texture->getName());
      atlasNames_.insert(name);
      const FloatRect& uv = texture->getUVRect();
      if (uv.left < 0.0f || uv.top < 0.0f || uv.right > 1.0f || uv.bottom > 1.0f) {
        const auto at = atlasNameLines_.find(name);
        fail(path, at == atlasNameLines_.end() ? 0 : at->second.second,
             "atlas rectangle outside its sheet", name);
      }
      if (!texture->getImageTexture() || !texture->getImageTexture()->getDriverTexture())
        fail(path, 0, "atlas image missing", name);
    }
  }
  for (const auto& row : content::contractRows()) {
    if (row.kind == content::RowKind::AtlasFrame && !atlasNames_.count(row.name))
      fail("atlases", 0, "atlas frame missing", row.name);
  }
}

void CContentChecker::checkFonts() {
  for (const char* path : content::kFontPaths) {
    auto loaded = impl_->load(IFont::kContentType, path);
    auto* font = dynamic_cast<IFont*>(loaded.get());
    if (!font || font->getGlyphCount() == 0) {
      fail(path, 0, "font unreadable", "the font reader found no glyphs");
      continue;
    }
    for (uint32_t i = 0; i < font->getTextureCount(); ++i) {
      if (!font->getTexture(static_cast<int32_t>(i)))
        fail(path, 0, "font texture missing", std::to_string(i));
    }
  }
}

void CContentChecker::checkSounds() {
  auto loaded = impl_->load(CSoundPack::kContentType, content::kSoundPackPath);
  auto* pack = dynamic_cast<CSoundPack*>(loaded.get());
  if (!pack) return fail(content::kSoundPackPath, 0, "sound pack unreadable", "no pack");
  for (uint32_t i = 0; i < pack->getCueCount(); ++i) {
    if (pack->getCue(i)) cues_.insert(NameRegistry::getName(pack->getCue(i)->getName()).c_str());
  }
  for (const std::string& bad : impl_->audio->failed)
    fail(bad, 0, "sound does not decode", "the engine's loaders refuse it");
  for (const auto& row : content::contractRows()) {
    if (row.kind == content::RowKind::Cue && !cues_.count(row.name))
      fail(content::kSoundPackPath, 0, "cue missing", row.name);
  }
}

void CContentChecker::checkDictionary() {
  auto dictionary = RefPointer<CDictionary>::adopt(new CDictionary());
  auto* reader = impl_->files->openXmlReaderAt(wide(content::kDictionaryPath));
  if (!reader) return fail(content::kDictionaryPath, 0, "file missing", "dictionary");
  dictionary->load(reader);
  reader->release();
  checkDictionaryGlyphs();
  for (const auto& row : content::contractRows()) {
    if (row.kind != content::RowKind::DictionaryKey) continue;
    const WString missing = wide(std::string("%") + row.name + "%");
    if (dictionary->getText(String(row.name)) == missing)
      fail(content::kDictionaryPath, 0, "dictionary key missing", row.name);
  }
}

// A text the font cannot draw shows the font's default glyph in its place.
void CContentChecker::checkDictionaryGlyphs() {
  auto loaded = impl_->load(IFont::kContentType, content::kTextFontPath);
  auto* font = dynamic_cast<IFont*>(loaded.get());
  if (!font) return;  // named by the font check
  std::vector<uint8_t> bytes;
  if (!impl_->readAll(content::kDictionaryPath, bytes)) return;
  const std::vector<int32_t> lines = elementLines(bytes);
  auto file =
      RefPointer<IReadableFile>::adopt(impl_->files->openReadFile(wide(content::kDictionaryPath)));
  CXmlStreamReader reader(file.get());
  int32_t ordinal = -1, line = 0;
  std::string key;
  while (reader.readNext()) {
    if (reader.nodeKind() == XmlNodeKind::Element) {
      ++ordinal;
      line = ordinal < static_cast<int32_t>(lines.size()) ? lines[ordinal] : 0;
      key = reader.tagName() == WString(u"s") ? narrow(reader.attributeText(u"n")) : "";
      continue;
    }
    if (reader.nodeKind() != XmlNodeKind::Text || key.empty()) continue;
    const WString& text = reader.textContent();
    for (uint32_t i = 0; i < text.size(); ++i) {
      const char16_t c = text.c_str()[i];
      if (c == u'\n' || c == u'\r' || font->hasGlyph(c)) continue;
      fail(content::kDictionaryPath, line, "character missing from its font",
           key + " has U+" + hex4(c) + ", which " + content::kTextFontPath + " lacks");
      break;
    }
    key.clear();
  }
}

// A scene file that another includes with "File": it must exist, and it is read by the same
// rules as the including file.
void CContentChecker::checkIncludedScene(const std::string& from, int32_t line,
                                         const WString& resolved) {
  const std::string path = narrow(resolved);
  if (!exists(path)) return fail(from, line, "included scene missing", path);
  if (!included_.insert(path).second) return;  // read once, and never through itself
  scanXml(path);
  checkResourceReferences(path);
}

void CContentChecker::checkResourceReferences(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!impl_->readAll(path, bytes)) return;
  const std::vector<int32_t> lines = elementLines(bytes);
  auto file = RefPointer<IReadableFile>::adopt(impl_->files->openReadFile(wide(path)));
  CXmlStreamReader reader(file.get());
  int32_t ordinal = -1;
  impl_->content->pushBasePath(wide(path));
  while (reader.readNext()) {
    if (reader.nodeKind() != XmlNodeKind::Element) continue;
    ++ordinal;
    const std::string kind = narrow(reader.tagName());
    if (kind == "SceneNode" && hasAttribute(reader, u"File")) {
      checkIncludedScene(path, ordinal < static_cast<int32_t>(lines.size()) ? lines[ordinal] : 0,
                         impl_->content->resolvePath(reader.attributeText(u"File")));
      continue;
    }
    // A particle system without its emitter shows nothing.
    if (kind == "string" && reader.attributeText(u"Name") == WString(u"EmitterName") &&
        !emitters_.count(narrow(reader.attributeText(u"Value")))) {
      fail(path, ordinal < static_cast<int32_t>(lines.size()) ? lines[ordinal] : 0,
           "emitter missing", narrow(reader.attributeText(u"Value")));
      continue;
    }
    ContentTypeCode type = 0;
    if (kind == "atlasTexture") type = kContentTypeAtlasTexture;
    if (kind == "font") type = kContentTypeFont;
    if (!type) continue;
    const WString value = reader.attributeText(u"Value");
    auto found = RefPointer<IContent>::adopt(impl_->content->load(type, value, true));
    if (!found)
      fail(path, ordinal < static_cast<int32_t>(lines.size()) ? lines[ordinal] : 0,
           kind == "font" ? "font missing" : "atlas frame missing", narrow(value));
  }
  impl_->content->popBasePath();
}

void CContentChecker::checkScenes() {
  // The emitters first: a particle system of any scene names one of them.
  for (const char* path : {content::kCommonParticlesPath, content::kUiParticlesPath}) {
    auto loaded = impl_->load(ParticleCollection::kContentType, path);
    auto* particles = dynamic_cast<ParticleCollection*>(loaded.get());
    if (!particles) {
      fail(path, 0, "particle collection unreadable", "");
      continue;
    }
    for (auto it = particles->getEmitters().begin(); !it.atEnd(); ++it)
      emitters_.insert(it->key.c_str());
    impl_->kept.push_back(loaded);
  }
  for (const char* path :
       {content::kLevelScenePath, content::kSettingTemplatesPath, content::kCommonTemplatesPath})
    checkResourceReferences(path);
  auto level = impl_->load(kContentTypeSceneNode, content::kLevelScenePath);
  auto setting = impl_->load(kContentTypeSceneNode, content::kSettingTemplatesPath);
  auto common = impl_->load(kContentTypeSceneNode, content::kCommonTemplatesPath);
  checkContract(dynamic_cast<BaseNode*>(level.get()), dynamic_cast<BaseNode*>(setting.get()),
                dynamic_cast<BaseNode*>(common.get()));
  auto* settingCollection =
      kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(setting.get()));
  auto* commonCollection = kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(common.get()));
  checkTemplateTrees(settingCollection, commonCollection);
  checkWishBubbles(settingCollection, commonCollection);
  checkShellScenes();
}

void CContentChecker::checkShellScenes() {
  using content::RowKind;
  std::map<std::string, RefPointer<IContent>> scenes;
  std::vector<const char*> paths(std::begin(content::kShellScenePaths),
                                 std::end(content::kShellScenePaths));
  paths.insert(paths.end(), std::begin(content::kResultScenePaths),
               std::end(content::kResultScenePaths));
  paths.insert(paths.end(), std::begin(content::kPlayScenePaths),
               std::end(content::kPlayScenePaths));
  paths.insert(paths.end(), std::begin(content::kShopScenePaths),
               std::end(content::kShopScenePaths));
  for (const char* path : paths) {
    if (!exists(path)) continue;  // named by the file rows
    checkResourceReferences(path);
    scenes[path] = impl_->load(kContentTypeSceneNode, path);
    if (!dynamic_cast<BaseNode*>(scenes[path].get())) fail(path, 0, "scene unreadable", "no node");
  }
  std::vector<BaseNode*> loaded;
  for (const auto& entry : scenes) {
    if (auto* node = dynamic_cast<BaseNode*>(entry.second.get())) loaded.push_back(node);
  }
  auto found = scenes.find(content::kUiTemplatesPath);
  if (found != scenes.end()) {
    checkControlTemplates(
        loaded, kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(found->second.get())));
    auto map = scenes.find(content::kMapScenePath);
    checkTutorialWindows(
        kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(found->second.get())),
        map == scenes.end() ? nullptr : dynamic_cast<BaseNode*>(map->second.get()));
    checkShopSlides(
        kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(found->second.get())));
  }
  for (const auto& row : content::contractRows()) {
    if (row.kind != RowKind::ScenePath && row.kind != RowKind::SceneState &&
        row.kind != RowKind::SceneKind)
      continue;
    auto found = scenes.find(row.file);
    BaseNode* root = found == scenes.end() ? nullptr : dynamic_cast<BaseNode*>(found->second.get());
    if (!root) continue;
    const std::string path = row.kind == RowKind::ScenePath ? row.name : row.owner;
    const bool kind = row.kind == RowKind::SceneKind;
    // The empty path is the scene's root.
    BaseNode* node = path.empty() ? root : findNodePath(root, path);
    if (!node) {
      fail(row.file, 0, "scene node missing", path);
    } else if (row.kind == RowKind::SceneState && !node->getState(nameId(row.name))) {
      fail(row.file, 0, "scene state missing", (path.empty() ? "root" : path) + ":" + row.name);
    } else if (kind && !node->isKindOf(std::atoi(row.name))) {
      // The code would leave it unbound, and its part of the screen blank.
      fail(row.file, 0, "scene node of another kind",
           (path.empty() ? "root" : path) + " is of class " + narrow(node->getClassName()) +
               ", not of kind " + row.name);
    }
  }
}

void CContentChecker::checkContract(BaseNode* level, BaseNode* setting, BaseNode* common) {
  using content::RowKind;
  auto* settingCollection = kind_cast<TemplateCollectionNode>(setting);
  auto* commonCollection = kind_cast<TemplateCollectionNode>(common);
  if (!level) fail(content::kLevelScenePath, 0, "scene unreadable", "no node");
  if (!settingCollection) fail(content::kSettingTemplatesPath, 0, "not a template collection", "");
  if (!commonCollection) fail(content::kCommonTemplatesPath, 0, "not a template collection", "");
  if (settingCollection) checkActionPanels(settingCollection);
  auto findPath = &findNodePath;
  for (const auto& row : content::contractRows()) {
    switch (row.kind) {
      case RowKind::SceneNode:
        if (level && !level->findChildByName(nameId(row.name), 1))
          fail(row.file, 0,
               row.name == std::string(content::kEffectsHolder)
                   ? "level without EffectsHolder (earned money would be lost)"
                   : "level node missing",
               row.name);
        break;
      case RowKind::Template: {
        auto* collection = std::string(row.file) == content::kCommonTemplatesPath
                               ? commonCollection
                               : settingCollection;
        if (collection && !collection->findTemplate(nameId(row.name)))
          fail(row.file, 0, "template missing", row.name);
        break;
      }
      case RowKind::TemplateChild:
      case RowKind::TemplateState: {
        BaseNode* owner =
            settingCollection ? settingCollection->findTemplate(nameId(row.owner)) : nullptr;
        if (!owner) {
          if (settingCollection) fail(row.file, 0, "template missing", row.owner);
          break;
        }
        if (row.kind == RowKind::TemplateChild) {
          if (!findPath(owner, row.name))
            fail(row.file, 0, "template child missing", std::string(row.owner) + "/" + row.name);
          break;
        }
        std::string name = row.name;
        const size_t colon = name.find(':');
        BaseNode* node = owner;
        if (colon != std::string::npos) {
          node = findPath(owner, name.substr(0, colon));
          name = name.substr(colon + 1);
        }
        if (!node || !node->getState(nameId(name.c_str())))
          fail(row.file, 0, "template state missing", std::string(row.owner) + ":" + row.name);
        break;
      }
      case RowKind::ConfigTemplate:
        checkConfigTemplates(row, level, settingCollection);
        break;
      case RowKind::ServiceAnimation:
        checkServiceAnimations(row, settingCollection);
        break;
      case RowKind::WalkRoute:
        checkWalkRoutes(row, level);
        break;
      case RowKind::PartState:
        checkPartState(row, settingCollection);
        break;
      case RowKind::ShopTypes:
      case RowKind::LocationState:
      case RowKind::BackgroundState:
      case RowKind::TemplateAction:
        checkLevelShopRow(row, level, settingCollection);
        break;
      default:
        break;
    }
  }
}

}  // namespace plimova
