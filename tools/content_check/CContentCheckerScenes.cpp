/*
 * Reads scene files for what they refer to and checks the level, template and shell scenes against
 * the content contract. checkScenes drives the whole pass: it collects emitter names first, then,
 * for each setting, sets setting_, checks the references of the level scene and the setting
 * templates, loads both, keeps them in levelScenes_ and settingTemplates_, and runs the contract
 * and template checks. It then resets setting_ to 1 and checks the shell scenes.
 * checkResourceReferences reads a file's references once, keyed by its path and bytes, and then
 * resolves them under the file's base path. Included scenes recurse through checkIncludedScene,
 * and included_ ensures each path is read only once.
 */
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
#include "tools/content_check/CContentChecker.h"
#include "tools/content_check/CheckingText.h"
#include "tools/content_check/CheckingXml.h"
#include "tools/content_check/KeptReadings.h"

// Scene files: their references, the shell scenes and the level's contract rows.

namespace plimova {

using namespace yvo;
using namespace checking;

// A scene file that another includes with "File": it must exist, and it is read by the same
// rules as the including file.
void CContentChecker::checkIncludedScene(const std::string& from, int32_t line,
                                         const WString& resolved) {
  const std::string path = narrow(resolved);
  if (!exists(path)) return fail(from, line, "included scene missing", path);
  // insert returns false for a path already seen, so a file included by several scenes is read
  // once and a cycle of includes ends.
  if (!included_.insert(path).second) return;  // read once, and never through itself
  scanXml(path);
  checkResourceReferences(path);
}

namespace {

// What a scene file refers to, in the order the file names it.
struct Reference {
  // Included, emitter and resource references are kept in file order, each with the line its
  // element sits on.
  enum Kind { Included, Emitter, Resource } kind;
  int32_t line;
  WString value;  // the included file as resolved, the emitter's name, the resource as written
  // Set only for Resource references; Included and Emitter references carry 0.
  ContentTypeCode type;
};

}  // namespace

void CContentChecker::checkResourceReferences(const std::string& path) {
  const XmlText* text = xmlText(path);
  if (!text) return;
  // What the file names depends on the file alone; whether it is there, on the whole content.
  static KeptReadings<std::vector<Reference>> kept;
  // The file is parsed only when kept has no reading for this path and these bytes; otherwise the
  // stored list is reused.
  const std::vector<Reference>* references = kept.find(path, text->bytes);
  if (!references) {
    std::vector<Reference> read;
    auto file = text->open();
    CXmlStreamReader reader(file.get());
    int32_t ordinal = -1;
    // The base path is pushed while reading because resolvePath turns each File attribute into a
    // path relative to this scene; every push must be matched by a pop.
    contentManager()->pushBasePath(wide(path));
    while (reader.readNext()) {
      if (reader.nodeKind() != XmlNodeKind::Element) continue;
      ++ordinal;
      const std::string kind = narrow(reader.tagName());
      // A SceneNode with a File attribute is an include, and continue keeps it from being tested
      // as a resource.
      if (kind == "SceneNode" && hasAttribute(reader, u"File")) {
        read.push_back({Reference::Included, text->line(ordinal),
                        contentManager()->resolvePath(reader.attributeText(u"File")), 0});
        continue;
      }
      // A string element named EmitterName refers to an emitter by its Value.
      if (kind == "string" && reader.attributeText(u"Name") == WString(u"EmitterName")) {
        read.push_back(
            {Reference::Emitter, text->line(ordinal), reader.attributeText(u"Value"), 0});
        continue;
      }
      // Only atlasTexture and font elements are resources; for any other tag the type stays 0 and
      // nothing is recorded.
      ContentTypeCode type = 0;
      if (kind == "atlasTexture") type = kContentTypeAtlasTexture;
      if (kind == "font") type = kContentTypeFont;
      if (type)
        read.push_back(
            {Reference::Resource, text->line(ordinal), reader.attributeText(u"Value"), type});
    }
    contentManager()->popBasePath();
    kept.keep(path, text->bytes, std::move(read));
    // read has been moved into kept, so the pointer is fetched again and now points at the stored
    // copy.
    references = kept.find(path, text->bytes);
  }
  // Resource values are kept as written, so they are loaded with this file's base path pushed
  // again; included scenes are checked inside this push, each pushing and popping its own path.
  contentManager()->pushBasePath(wide(path));
  for (const Reference& reference : *references) {
    if (reference.kind == Reference::Included) {
      checkIncludedScene(path, reference.line, reference.value);
    } else if (reference.kind == Reference::Emitter) {
      // A particle system without its emitter shows nothing.
      if (!emitters_.count(narrow(reference.value)))
        fail(path, reference.line, "emitter missing", narrow(reference.value));
    } else {
      // The load's result is adopted and released when this iteration ends; a null result means
      // the font or atlas frame cannot be found.
      auto found = RefPointer<IContent>::adopt(
          contentManager()->load(reference.type, reference.value, true));
      if (!found)
        fail(path, reference.line,
             reference.type == kContentTypeFont ? "font missing" : "atlas frame missing",
             narrow(reference.value));
    }
  }
  contentManager()->popBasePath();
  // The scene's texts are checked after its references, once per call.
  checkSceneTexts(path);
}

// Order matters here: emitters_ must be filled before any reference check compares emitter names,
// and setting_ must be set before checkContract runs for a setting.
void CContentChecker::checkScenes() {
  // The emitters first: a particle system of any scene names one of them.
  for (const char* path : {content::kCommonParticlesPath, content::kUiParticlesPath}) {
    auto loaded = load(ParticleCollection::kContentType, path);
    auto* particles = dynamic_cast<ParticleCollection*>(loaded.get());
    if (!particles) {
      fail(path, 0, "particle collection unreadable", "");
      continue;
    }
    // Emitter names from both collections go into one set, so a scene may name an emitter from
    // either collection.
    for (auto it = particles->getEmitters().begin(); !it.atEnd(); ++it)
      emitters_.insert(it->key.c_str());
    keep(loaded);
  }
  // The common templates' references are checked once, before the loop over settings.
  checkResourceReferences(content::kCommonTemplatesPath);
  auto common = load(kContentTypeSceneNode, content::kCommonTemplatesPath);
  // commonCollection is null when the file does not load as a template collection; checkContract
  // reports that only while setting 1 is checked.
  auto* commonCollection = kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(common.get()));
  for (int32_t setting : settings_) {
    // checkContract reads setting_ to decide which rows hold for this setting.
    setting_ = setting;
    for (const char* path : {content::kLevelScenePath, content::kSettingTemplatesPath})
      checkResourceReferences(inSetting(path));
    auto level = load(kContentTypeSceneNode, inSetting(content::kLevelScenePath));
    auto templates = load(kContentTypeSceneNode, inSetting(content::kSettingTemplatesPath));
    // Each setting's level scene and templates are stored by setting number.
    levelScenes_[setting] = level;
    settingTemplates_[setting] = templates;
    checkContract(dynamic_cast<BaseNode*>(level.get()), dynamic_cast<BaseNode*>(templates.get()),
                  dynamic_cast<BaseNode*>(common.get()));
    auto* settingCollection =
        kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(templates.get()));
    // The common collection's own rules once, beside setting 1.
    checkTemplateTrees(settingCollection, setting == 1 ? commonCollection : nullptr);
    checkWishBubbles(settingCollection, setting == 1 ? commonCollection : nullptr);
    checkColorCounts(settingCollection);
  }
  // setting_ is put back to 1 so the shell scene checks see setting 1.
  setting_ = 1;
  checkShellScenes();
}

void CContentChecker::checkShellScenes() {
  using content::RowKind;
  // Scenes are keyed by path and stay loaded for the rest of the function, so later checks can
  // look them up by file.
  std::map<std::string, RefPointer<IContent>> scenes;
  // The shell, result, play and shop scene paths are checked together as one list.
  std::vector<const char*> paths(std::begin(content::kShellScenePaths),
                                 std::end(content::kShellScenePaths));
  paths.insert(paths.end(), std::begin(content::kResultScenePaths),
               std::end(content::kResultScenePaths));
  paths.insert(paths.end(), std::begin(content::kPlayScenePaths),
               std::end(content::kPlayScenePaths));
  paths.insert(paths.end(), std::begin(content::kShopScenePaths),
               std::end(content::kShopScenePaths));
  for (const char* path : paths) {
    // Files that do not exist are skipped without being loaded.
    if (!exists(path)) continue;  // named by the file rows
    checkResourceReferences(path);
    scenes[path] = load(kContentTypeSceneNode, path);
    if (auto* root = dynamic_cast<BaseNode*>(scenes[path].get())) {
      checkHoverControls(path, root);
    } else {
      fail(path, 0, "scene unreadable", "no node");
    }
  }
  // The root of every readable scene is collected for the control template check.
  std::vector<BaseNode*> loaded;
  for (const auto& entry : scenes) {
    if (auto* node = dynamic_cast<BaseNode*>(entry.second.get())) loaded.push_back(node);
  }
  // All four template checks need the UI templates scene and are skipped when it did not load. The
  // map decorations start from the empty path, and a missing map scene comes in as null, which
  // ends that walk at once.
  auto found = scenes.find(content::kUiTemplatesPath);
  if (found != scenes.end()) {
    checkControlTemplates(
        loaded, kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(found->second.get())));
    auto map = scenes.find(content::kMapScenePath);
    auto shop = scenes.find(content::kShopScenePath);
    checkTutorialWindows(
        kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(found->second.get())),
        map == scenes.end() ? nullptr : dynamic_cast<BaseNode*>(map->second.get()),
        shop == scenes.end() ? nullptr : dynamic_cast<BaseNode*>(shop->second.get()));
    checkShopSlides(
        kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(found->second.get())));
    checkMapDecorations(
        kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(found->second.get())),
        map == scenes.end() ? nullptr : dynamic_cast<BaseNode*>(map->second.get()), "");
  }
  // Only rows of these five kinds concern shell scenes; all other rows are skipped.
  for (const auto& row : content::contractRows()) {
    if (row.kind != RowKind::ScenePath && row.kind != RowKind::SceneState &&
        row.kind != RowKind::SceneKind && row.kind != RowKind::ComicPages &&
        row.kind != RowKind::CodeText)
      continue;
    auto found = scenes.find(row.file);
    BaseNode* root = found == scenes.end() ? nullptr : dynamic_cast<BaseNode*>(found->second.get());
    // A row for a scene that is missing or unreadable is skipped.
    if (!root) continue;
    if (row.kind == RowKind::ComicPages) {
      checkComicPages(row.file, root);
      continue;
    }
    if (row.kind == RowKind::CodeText) {
      checkCodeText(row, root);
      continue;
    }
    // A ScenePath row names its node in name. SceneState and SceneKind rows name the node in owner
    // and the state or kind in name.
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

// Applies every contract row to one setting's level scene and templates; a null level or
// collection is reported once here, and the checks that need it are then skipped.
void CContentChecker::checkContract(BaseNode* level, BaseNode* setting, BaseNode* common) {
  using content::RowKind;
  auto* settingCollection = kind_cast<TemplateCollectionNode>(setting);
  auto* commonCollection = kind_cast<TemplateCollectionNode>(common);
  if (!level) fail(inSetting(content::kLevelScenePath), 0, "scene unreadable", "no node");
  if (!settingCollection)
    fail(inSetting(content::kSettingTemplatesPath), 0, "not a template collection", "");
  // The common collection is reported only for setting 1, so the report does not repeat for each
  // setting.
  if (!commonCollection && setting_ == 1)
    fail(content::kCommonTemplatesPath, 0, "not a template collection", "");
  auto findPath = &findNodePath;
  for (const auto& shared : content::contractRows()) {
    // A row of setting 1's files holds for the setting checked now, under its own file name.
    const std::string file = inSetting(shared.file);
    content::ContractRow row = shared;
    row.file = file.c_str();
    const bool commonTemplates = row.kind == RowKind::Template ||
                                 row.kind == RowKind::TemplateChild ||
                                 row.kind == RowKind::TemplateState;
    // A row naming one later setting's file (its machines) holds for that setting only.
    const int32_t only = laterSettingOf(shared.file);
    // A row for a later setting's file is checked only while that setting is the one being
    // checked.
    if (only != 0 && only != setting_) continue;
    // Template rows on shared files are checked only for setting 1; with setting 2, for example, a
    // Template row on the common file is skipped.
    if (commonTemplates && only == 0 && !settingScoped(shared.file) && setting_ != 1) continue;
    switch (row.kind) {
      case RowKind::SceneNode:
        // With no level the row is skipped, since the unreadable level was already reported.
        if (level && !level->findChildByName(nameId(row.name), 1))
          fail(row.file, 0,
               row.name == std::string(content::kEffectsHolder)
                   ? "level without EffectsHolder (earned money would be lost)"
                   : "level node missing",
               row.name);
        break;
      case RowKind::Template: {
        // The template is looked up in whichever collection the row's file names.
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
          // The owner is reported missing only when the collection exists; a missing collection
          // was reported above.
          if (settingCollection) fail(row.file, 0, "template missing", row.owner);
          break;
        }
        if (row.kind == RowKind::TemplateChild) {
          if (!findPath(owner, row.name))
            fail(row.file, 0, "template child missing", std::string(row.owner) + "/" + row.name);
          break;
        }
        // A state row is "path:state" split at the first colon: "Door:Open" means state Open on
        // the child path Door. Without a colon the state belongs to the template itself, and a
        // path that is not found fails the row.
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
      // Any other row kind is checked outside this switch, or not at all.
      default:
        break;
    }
  }
}

}  // namespace plimova
