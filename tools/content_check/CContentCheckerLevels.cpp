#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/CXmlStreamReader.h"
#include "engine/device/files/IReadableFile.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/content/GContentContract.h"
#include "game/level/ClientOrderList.h"
#include "game/level/ClientsQueueEntry.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/GRecycleNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelsConfiguration.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ResourceConfig.h"
#include "game/level/StaffConfig.h"
#include "game/level/UpgradesConfiguration.h"
#include "tools/content_check/CContentChecker.h"
#include "tools/content_check/CheckingText.h"
#include "tools/content_check/CheckingXml.h"

// The level rules: each element of a level file is the level of its number, in its act's
// setting, with rising targets; and what its clients wish, its dirt and its action panels are
// served by the places its setting's scene and upgrades give it by then.

namespace plimova {

using namespace yvo;
using namespace checking;

namespace {

constexpr char kGarbage[] = "Garbage";
constexpr char kHeroLine[] = "Hero";
constexpr int32_t kItemTypeCheckOut = 6;
// Levels are counted in acts of eleven: ten played and one unused copy of the tenth.
constexpr int32_t kLevelsPerAct = 11;
constexpr int32_t kLastSetting = 4;

// A level element as written, before the reader orders its targets.
struct WrittenLevel {
  int32_t line = 0;
  float targets[3] = {0.0f, 0.0f, 0.0f};
};

std::vector<WrittenLevel> readWrittenLevels(CFilesManager& files, const std::vector<uint8_t>& bytes,
                                            const std::string& path) {
  std::vector<WrittenLevel> levels;
  const std::vector<int32_t> lines = elementLines(bytes);
  auto file = RefPointer<IReadableFile>::adopt(files.openReadFile(wide(path)));
  if (!file) return levels;
  CXmlStreamReader reader(file.get());
  int32_t ordinal = -1;
  static const char16_t* const kTargets[] = {u"TargetMoney", u"TargetExpertMoney",
                                             u"TargetMasterMoney"};
  while (reader.readNext()) {
    if (reader.nodeKind() != XmlNodeKind::Element) continue;
    ++ordinal;
    if (reader.tagName() == u"Level") {
      levels.emplace_back();
      levels.back().line = ordinal < static_cast<int32_t>(lines.size()) ? lines[ordinal] : 0;
      continue;
    }
    for (int32_t k = 0; k < 3 && !levels.empty(); ++k) {
      if (reader.tagName() == kTargets[k])
        levels.back().targets[k] = reader.attributeFloat(u"Value", 0.0f);
    }
  }
  return levels;
}

// The act a level number belongs to, which is the setting it plays in.
int32_t actOf(int32_t level) {
  return std::min(kLastSetting, (level - 1) / kLevelsPerAct + 1);
}

bool isUnusedSlot(int32_t level) {
  return level % kLevelsPerAct == 0;
}

// The steps of a line of a group, with the level index each is had from.
std::vector<std::pair<int32_t, const UpgradeStep*>> lineSteps(const UpgradesConfiguration& upgrades,
                                                              int32_t line, bool staff) {
  std::vector<std::pair<int32_t, const UpgradeStep*>> steps;
  for (const UpgradeLevel& level : upgrades.getLevels()) {
    const auto& group = staff ? level.staff : level.locations;
    for (uint32_t i = 0; i < group.size(); ++i)
      if (group[i]->name == line) steps.push_back({level.index, group[i].get()});
  }
  return steps;
}

bool provides(const LocationConfig& config, int32_t resource) {
  for (uint32_t i = 0; i < config.providedResources.size(); ++i)
    if (config.providedResources[i].resource == resource) return true;
  return false;
}

// A place of a level: its node and the configurations its upgrade line installs, with the
// level index each is had from.
struct Place {
  GLocationNode* node = nullptr;
  std::vector<std::pair<int32_t, const LocationConfig*>> configs;
};

// The resources the level's clients ask for as orders (the checkout left aside: the wave adds
// it to every client), in queue order.
std::vector<int32_t> orderedResources(const LevelConfig& level, int32_t checkOut) {
  std::vector<int32_t> resources;
  std::set<int32_t> seen;
  for (const ClientsQueueEntry& entry : level.clientsQueue) {
    for (const ClientsQueueMember& member : entry.members) {
      if (!member.orders) continue;
      for (const ClientOrder& order : member.orders->orders) {
        if (order.resource != -1 && order.resource != checkOut &&
            seen.insert(order.resource).second)
          resources.push_back(order.resource);
      }
    }
  }
  return resources;
}

// What a client of the level can want at a time: the orders, their active items and the
// checkout.
std::set<int32_t> wantedResources(const LevelConfig& level, int32_t checkOut) {
  std::set<int32_t> wanted = {checkOut};
  for (const ClientsQueueEntry& entry : level.clientsQueue) {
    for (const ClientsQueueMember& member : entry.members) {
      if (!member.orders) continue;
      for (const ClientOrder& order : member.orders->orders) {
        wanted.insert(order.resource);
        for (const ClientOrderItem& item : order.items)
          if (item.active) wanted.insert(item.resource);
      }
    }
  }
  return wanted;
}

}  // namespace

void CContentChecker::checkLevels() {
  if (!objects_) return;
  const int32_t checkOut = nameId(content::kCheckOutResource);
  if (const ResourceConfig* resource = objects_->findResource(checkOut)) {
    if (resource->itemType != kItemTypeCheckOut)
      fail(content::kObjectConfigurationFiles[0], 0, "checkout of another item type",
           std::string(content::kCheckOutResource) + " has ItemType " +
               std::to_string(resource->itemType) + ", not " + std::to_string(kItemTypeCheckOut) +
               ": no client ever pays");
  }
  for (int32_t setting : settings_) {
    setting_ = setting;
    for (const char* upgrades : {content::kUpgradesPath, content::kUpgradesEasyPath})
      checkSettingLines(settingPath(upgrades, setting));
  }
  setting_ = 1;
  // Each level file is played with its setting's upgrades file of the same difficulty.
  const std::pair<const char*, const char*> pairs[] = {
      {content::kLevelConfigsPath, content::kUpgradesPath},
      {content::kLevelConfigsEasyPath, content::kUpgradesEasyPath}};
  for (const auto& file : pairs) {
    const LevelsConfiguration* levels = levelsOf(file.first);
    if (!levels) continue;
    std::vector<uint8_t> bytes;
    std::vector<WrittenLevel> written;
    if (readAll(file.first, bytes)) written = readWrittenLevels(*files(), bytes, file.first);
    for (uint32_t i = 0; i < levels->levels.size(); ++i) {
      const int32_t number = static_cast<int32_t>(i) + 1;
      const LevelConfig& level = *levels->levels[i];
      const WrittenLevel* raw = i < written.size() ? &written[i] : nullptr;
      if (!checkLevelPlace(file.first, number, level, raw ? raw->line : 0,
                           raw ? raw->targets : nullptr))
        continue;
      setting_ = level.settingIndex;
      checkLevelSupplies(file.first, settingPath(file.second, setting_), number, level);
      checkLevelTexts(file.first, number, level);
    }
  }
  setting_ = 1;
}

// The texts the play flow looks up by the level: its briefing, "Briefing" + act + "." + its
// place in the act, and the card of the client kind it introduces. The unused slots show none.
void CContentChecker::checkLevelTexts(const std::string& file, int32_t number,
                                      const LevelConfig& level) {
  if (!dictionary_ || isUnusedSlot(number)) return;
  std::set<std::string> named;  // the keys the contract rows already ask for
  for (const auto& row : content::contractRows())
    if (row.kind == content::RowKind::DictionaryKey) named.insert(row.name);
  const std::string what = "level " + std::to_string(number) + " of " + file;
  std::vector<std::pair<std::string, std::string>> keys = {
      {"Briefing" + std::to_string(actOf(number)) + "." +
           std::to_string((number - 1) % kLevelsPerAct + 1),
       "the briefing of " + what}};
  if (level.newClientName != -1) {
    for (const char* suffix : {"", "_D", "_F"})
      keys.push_back({nameText(level.newClientName) + suffix, "the new-client card of " + what});
  }
  for (const auto& key : keys) {
    if (named.count(key.first) || dictionaryHas(key.first) ||
        !reportedKeys_.insert(key.first).second)
      continue;
    fail(content::kDictionaryPath, 0, "dictionary key missing",
         key.first + " (" + key.second + ")");
  }
}

bool CContentChecker::checkLevelPlace(const std::string& file, int32_t number,
                                      const LevelConfig& level, int32_t line,
                                      const float* targets) {
  const std::string what = "level " + std::to_string(number);
  if (level.settingIndex < 1 || level.settingIndex > kLastSetting) {
    fail(file, line, "setting index out of range",
         what + " has SettingIndex " + std::to_string(level.settingIndex) +
             "; the game has settings 1 to " + std::to_string(kLastSetting));
    return false;
  }
  // The game reads level n from element n; the unused slot closing an act may keep the
  // number of the level it copies.
  const bool copy = isUnusedSlot(number) && level.levelIndex == number - 1;
  if (level.levelIndex != number && !copy)
    fail(file, line, "level out of place",
         "element " + std::to_string(number) + " holds LevelIndex " +
             std::to_string(level.levelIndex) + ", so level " + std::to_string(number) +
             " and every later one play the wrong day");
  if (level.settingIndex != actOf(number))
    fail(file, line, "level out of place",
         what + " belongs to act " + std::to_string(actOf(number)) + " but has SettingIndex " +
             std::to_string(level.settingIndex));
  // As written: the reader would lift an equal or lower target above the one before it.
  if (targets && !(targets[0] > 0.0f && targets[0] < targets[1] && targets[1] < targets[2]))
    fail(file, line, "targets do not rise",
         what + ": bronze " + std::to_string(static_cast<int32_t>(targets[0])) + ", silver " +
             std::to_string(static_cast<int32_t>(targets[1])) + ", gold " +
             std::to_string(static_cast<int32_t>(targets[2])));
  return settings_.count(level.settingIndex) != 0;
}

// Per upgrades file: a line for every place of the setting's scene and for the heroine, every
// location model with its walk area, and every heroine able to take the checkout.
void CContentChecker::checkSettingLines(const std::string& upgradesFile) {
  const auto found = upgrades_.find(upgradesFile);
  auto* level = kind_cast<GGameLevelScene>(dynamic_cast<BaseNode*>(levelScenes_[setting_].get()));
  if (found == upgrades_.end() || !level) return;  // named by the file and scene rules
  const UpgradesConfiguration& upgrades = *found->second;
  const std::string scene = inSetting(content::kLevelScenePath);
  BaseNode* locations = level->findChildByName(nameId(content::kLocationsNode), 1);
  for (uint32_t i = 0; locations && i < locations->getChildCount(); ++i) {
    auto* location = kind_cast<GLocationNode>(locations->getChild(i));
    if (location && lineSteps(upgrades, location->getName(), false).empty())
      fail(upgradesFile, 0, "upgrade line missing",
           nameText(location->getName()) + " of " + scene +
               " has no line, so it never gets a model");
  }
  const auto heroes = lineSteps(upgrades, nameId(kHeroLine), true);
  if (heroes.empty())
    fail(upgradesFile, 0, "upgrade line missing", std::string(kHeroLine) + " (the heroine)");
  const int32_t checkOut = nameId(content::kCheckOutResource);
  for (const auto& step : heroes) {
    const StaffConfig* hero = objects_->findStaff(step.second->type);
    if (!hero) continue;  // named by the shop's rule
    bool serves = false;
    for (const ProvidedResource& provided : hero->providedResources)
      serves = serves || provided.resource == checkOut;
    if (!serves)
      fail(upgradesFile, 0, "heroine without the checkout",
           nameText(step.second->type) + " (sold as Hero at level " + std::to_string(step.first) +
               ") does not provide " + content::kCheckOutResource + ": her clients never pay");
  }
  // The level stamps every place's walk area, named by its model, on the walk grid.
  const std::string grid = inSetting(content::kWalkGridPath);
  if (!level->loadWalkGrid(
          wide(settingPath(content::kSettingFolderPrefix + std::string("1/"), setting_))))
    return;  // named by the route rule
  std::set<int32_t> reported;
  for (const UpgradeLevel& stepLevel : upgrades.getLevels()) {
    for (const auto& step : stepLevel.locations) {
      if (step->type == -1 || !reported.insert(step->type).second) continue;
      if (level->getWalkAreas().find(step->type) == level->getWalkAreas().end())
        fail(grid, 0, "walk area missing",
             nameText(step->type) + " (sold as " + nameText(step->name) + " at level " +
                 std::to_string(stepLevel.index) + " of " + upgradesFile + ")");
      checkBoomboxLook(upgradesFile, stepLevel.index, step->name, step->type);
    }
  }
}

void CContentChecker::checkLevelSupplies(const std::string& file, const std::string& upgradesFile,
                                         int32_t number, const LevelConfig& level) {
  const auto found = upgrades_.find(upgradesFile);
  auto* scene = kind_cast<GGameLevelScene>(dynamic_cast<BaseNode*>(levelScenes_[setting_].get()));
  auto* templates =
      kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(settingTemplates_[setting_].get()));
  if (found == upgrades_.end() || !scene) return;
  const std::string what = "level " + std::to_string(number);
  const std::string sceneFile = inSetting(content::kLevelScenePath);
  std::vector<Place> places;
  BaseNode* locations = scene->findChildByName(nameId(content::kLocationsNode), 1);
  for (uint32_t i = 0; locations && i < locations->getChildCount(); ++i) {
    auto* node = kind_cast<GLocationNode>(locations->getChild(i));
    if (!node) continue;
    Place place;
    place.node = node;
    for (const auto& step : lineSteps(*found->second, node->getName(), false)) {
      if (const LocationConfig* config = objects_->findLocation(step.second->type))
        place.configs.push_back({step.first, config});
    }
    places.push_back(place);
  }
  // A wish no place provides is dropped from the client without a word; one only a later
  // model provides waits for a purchase the level cannot make yet.
  const int32_t checkOut = nameId(content::kCheckOutResource);
  for (int32_t resource : orderedResources(level, checkOut)) {
    int32_t from = -1;
    for (const Place& place : places) {
      for (const auto& config : place.configs) {
        if (provides(*config.second, resource) && (from == -1 || config.first < from))
          from = config.first;
      }
    }
    if (from != -1 && from <= number) continue;
    if (from == -1)
      fail(file, 0, "wish no location provides",
           what + ": " + nameText(resource) + " is provided by no location of " + sceneFile +
               ", so its clients drop it");
    else
      warn(file, 0, "wish provided only by a later step",
           what + ": " + nameText(resource) + " is provided only by a model " + upgradesFile +
               " sells from level " + std::to_string(from));
  }
  // Dirt is cleaned into a recycle bin that takes "Garbage"; without one the day never ends.
  const int32_t garbage = nameId(kGarbage);
  std::string dirty;
  bool bin = false;
  for (const Place& place : places) {
    for (const auto& config : place.configs) {
      if (config.first > number) continue;
      if (config.second->dirtyProbability > 0.0f && dirty.empty())
        dirty = nameText(config.second->name);
      if (dynamic_cast<GRecycleNode*>(place.node) && provides(*config.second, garbage)) bin = true;
    }
  }
  if (!dirty.empty() && !bin)
    fail(file, 0, "dirt without a recycle bin",
         what + ": " + dirty + " gets dirty, and no recycle bin of " + sceneFile + " takes " +
             kGarbage);
  // A wanted resource in variants is chosen on a panel of two or three buttons.
  if (!templates) return;
  for (int32_t resource : wantedResources(level, checkOut)) {
    const ResourceConfig* config = objects_->findResource(resource);
    const uint32_t variants = config ? config->specificResources.size() : 0;
    if (variants < 2) continue;
    const char* panel = variants < 3 ? "ActionPanel2" : "ActionPanel3";
    if (templates->findTemplate(nameId(panel))) continue;
    const std::string key = inSetting(content::kSettingTemplatesPath) + panel + nameText(resource);
    if (!panelsReported_.insert(key).second) continue;
    fail(content::kObjectConfigurationFiles[0], 0, "action panel missing",
         std::string(panel) + " (Resource " + nameText(resource) + " has " +
             std::to_string(variants) + " SpecificResources) in " +
             inSetting(content::kSettingTemplatesPath) + ", wished in " + what + " of " + file);
  }
}

}  // namespace plimova
