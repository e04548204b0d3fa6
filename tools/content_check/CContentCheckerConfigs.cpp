/*
 * Reads the game's object, level and upgrade configurations through the game's own readers, then
 * checks them against the contract rows: records that must exist, fields that must be filled, and
 * cues that must be in the sound pack. The same rows drive the template checks, which require that
 * the templates the configurations name, and the states they must play, exist in the setting's
 * template collection. They also drive the service-animation checks and the walk-grid route checks
 * from a start node to each location. checkConfigurations fills objects_, levels_ and upgrades_,
 * and the other rules dereference objects_ without a test, so it must run before them. Cue names
 * are compared with cues_ as it stands when a row is checked.
 */
#include <algorithm>
#include <cmath>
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
#include "tools/content_check/CContentChecker.h"
#include "tools/content_check/CheckingText.h"

// The configuration, template and walk-route rules of the check.

namespace plimova {

using namespace yvo;
using namespace checking;

namespace {

// The first cell of weight above 0 on the segment, sampled every eighth of a cell; (-1, -1)
// when there is none.
WalkCell footprintOnSegment(const WalkGrid& grid, const Vector2d& a, const Vector2d& b,
                            float cell) {
  // Deltas in cells, so the sample count grows with the segment's longest axis; the added 1 keeps
  // steps at least 1, so a zero-length segment never divides by zero. Example: a=(0,0), b=(40,10),
  // cell 20 gives dx=2, dy=0.5 and steps 17, that is 18 samples including both ends.
  const float dx = (b.x - a.x) / cell;
  const float dy = (b.y - a.y) / cell;
  const int32_t steps = 1 + saturateToInt(8.0f * std::max(std::fabs(dx), std::fabs(dy)));
  for (int32_t k = 0; k <= steps; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(steps);
    // Samples run from k=0 at a to k=steps at b, so both end points are tested too.
    const WalkCell at{saturateToInt(a.x / cell + t * dx), saturateToInt(a.y / cell + t * dy)};
    if (grid.getWeight(at.x, at.y) > 0) return at;
  }
  // Callers tell a crossing from none by testing x >= 0.
  return WalkCell{-1, -1};
}

// "levels/setting1/" of "levels/setting1/wgrid.bin".
std::string folderOf(const std::string& path) {
  // The trailing slash is kept so a file name can be appended directly; a path without any slash
  // gives an empty folder.
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// Configurations.

LevelsConfiguration* CContentChecker::levelsOf(const std::string& path) const {
  // Keyed by the exact path string checkConfigurations stored it under; null when that file was
  // not read.
  const auto found = levels_.find(path);
  return found == levels_.end() ? nullptr : found->second.get();
}

void CContentChecker::checkConfigurations() {
  // A fresh set each call; every record the later rules look up comes from the files read below.
  objects_ = RefPointer<ObjectConfigurations>::adopt(new ObjectConfigurations());
  for (const char* path : content::kObjectConfigurationFiles) {
    // An unreadable file is skipped here; the file rows report it.
    IXmlStreamReader* reader = openXml(path);
    if (!reader) continue;  // the file row names it
    if (!objects_->load(*reader))
      fail(path, 0, "configuration unreadable", "the file ends before </ObjectConfigurations>");
    // Each reader openXml hands out is released by its caller once loading is done.
    reader->release();
    // The game expands variants and location resources right after these two files.
    if (std::string(path) == content::kObjectConfigurationFiles[0])
      objects_->createResourceVariants();
    // The expansions run whether or not the load succeeded, and only after the file named at their
    // index in the list.
    if (std::string(path) == content::kObjectConfigurationFiles[1])
      objects_->expandLocationResources();
  }
  // Both level files are read against the same object configurations.
  for (const char* path : {content::kLevelConfigsPath, content::kLevelConfigsEasyPath}) {
    IXmlStreamReader* reader = openXml(path);
    if (!reader) continue;
    auto levels = RefPointer<LevelsConfiguration>::adopt(new LevelsConfiguration());
    // The load's own result is not used; emptiness below stands for a failed read.
    levels->load(*reader, objects_.get());
    reader->release();
    // An empty configuration is still stored, so levelsOf gives a non-null one with no levels.
    if (levels->levels.size() == 0) fail(path, 0, "configuration unreadable", "no level read");
    levels_[path] = levels;
  }
  std::vector<std::string> upgradeFiles;
  // Two upgrade files per checked setting; settings {1, 3} give four paths, the normal and easy
  // files of setting 1 and of setting 3.
  for (int32_t setting : settings_) {
    for (const char* path : {content::kUpgradesPath, content::kUpgradesEasyPath})
      upgradeFiles.push_back(settingPath(path, setting));
  }
  for (const std::string& path : upgradeFiles) {
    IXmlStreamReader* reader = openXml(path);
    if (!reader) continue;
    auto upgrades = RefPointer<UpgradesConfiguration>::adopt(new UpgradesConfiguration());
    upgrades->load(*reader);
    reader->release();
    if (upgrades->getLevels().size() == 0)
      fail(path, 0, "configuration unreadable", "no upgrade level read");
    // Stored under the setting's path, the one settingPath produced.
    upgrades_[path] = upgrades;
  }
  // Rows are checked only after every configuration has been loaded.
  for (const auto& row : content::contractRows()) checkConfigRow(row);
}

namespace {

// Whether a record has the field, judged by what the game's reader made of it: a name read,
// a list with entries, a positive number. Null when the row names a field this tool does not
// know, so a mistyped row shows.
const bool* recordHasField(const std::string& kind, const std::string& field, const void* record,
                           bool& answer) {
  // The record pointer is untyped, so it must be a record of the kind named; the pointer returned
  // is what tells an unknown field apart from a missing one.
  if (kind == "Client") {
    const auto* client = static_cast<const ClientConfig*>(record);
    if (field == "TemplateName")
      answer = client->templateName != -1;
    else if (field == "ResourceTimings")
      answer = client->resourceTimings.size() > 0;
    else
      return nullptr;
  } else if (kind == "Resource") {
    const auto* resource = static_cast<const ResourceConfig*>(record);
    if (field == "ActionAnimationName")
      answer = resource->actionAnimationName != -1;
    else
      return nullptr;
  } else if (kind == "Location") {
    const auto* location = static_cast<const LocationConfig*>(record);
    if (field == "ProvidedResources")
      answer = location->providedResources.size() > 0;
    else
      return nullptr;
  } else if (kind == "Staff") {
    const auto* staff = static_cast<const StaffConfig*>(record);
    if (field == "Template")
      answer = staff->templateName != -1;
    else
      return nullptr;
  } else if (kind == "Level") {
    const auto* level = static_cast<const LevelConfig*>(record);
    // A setting index of 0 or below counts as missing.
    if (field == "SettingIndex")
      answer = level->settingIndex > 0;
    else if (field == "LevelTime")
      answer = level->levelTime > 0;
    else if (field == "HeroType")
      answer = level->heroType != -1;
    else if (field == "ClientsQueue")
      answer = level->clientsQueue.size() > 0;
    else
      return nullptr;
  } else {
    // Unknown kinds return null just as unknown fields do.
    return nullptr;
  }
  return &answer;
}

// The records of a kind, with their names, in the tables' order.
template <typename Record>
void appendRecords(const ObjectConfigurations::Table<Record>& table,
                   std::vector<std::pair<std::string, const void*>>& records) {
  // Each record is named by the text of its table key.
  for (auto it = table.begin(); it != table.end(); ++it)
    records.push_back({nameText(it->key), it->value.get()});
}

}  // namespace

// Only configuration rows are handled here; other row kinds are left to their own rules.
void CContentChecker::checkConfigRow(const content::ContractRow& row) {
  using content::RowKind;
  if (row.kind != RowKind::ConfigRecord && row.kind != RowKind::ConfigField &&
      row.kind != RowKind::ConfigCue)
    return;
  const std::string kind = row.owner;
  std::vector<std::pair<std::string, const void*>> records;
  // Level records are named by their 1-based position, so the third level is "3". When the row's
  // file was not read there are no records, so a record row reports it missing and field rows
  // report nothing.
  if (kind == "Level") {
    if (LevelsConfiguration* levels = levelsOf(row.file)) {
      for (uint32_t i = 0; i < levels->levels.size(); ++i)
        records.push_back({std::to_string(i + 1), levels->levels[i].get()});
    }
  } else if (kind == "Client") {
    appendRecords(objects_->getClients(), records);
  } else if (kind == "Resource") {
    appendRecords(objects_->getResources(), records);
  } else if (kind == "Location") {
    appendRecords(objects_->getLocations(), records);
  } else if (kind == "Staff") {
    appendRecords(objects_->getStaff(), records);
  } else {
    // One report for the whole row, since no records can be gathered for it.
    return fail(row.file, 0, "unknown contract record", kind);
  }
  // A record row only asks whether a record of that name exists.
  if (row.kind == RowKind::ConfigRecord) {
    for (const auto& record : records)
      if (record.first == row.name) return;
    return fail(row.file, 0, "configuration record missing", kind + " " + row.name);
  }
  // Field and cue rows test every record. An unknown field aborts at the first record, so it is
  // reported once, and never when there are no records.
  for (const auto& record : records) {
    if (row.kind == RowKind::ConfigCue) {
      int32_t cue = -1;
      // Resources know only ActionCue; any other resource field falls to the unknown-field branch
      // below.
      if (kind == "Resource" && std::string(row.name) == "ActionCue")
        cue = static_cast<const ResourceConfig*>(record.second)->actionCue;
      else if (kind == "Location") {
        const auto* location = static_cast<const LocationConfig*>(record.second);
        const std::string field = row.name;
        if (field == "ActionCue")
          cue = location->actionCue;
        else if (field == "RechargingCue")
          cue = location->rechargingCue;
        else if (field == "RechargedCue")
          cue = location->rechargedCue;
        else
          return fail(row.file, 0, "unknown contract field", kind + "." + row.name);
      } else {
        return fail(row.file, 0, "unknown contract field", kind + "." + row.name);
      }
      // A cue of -1 means none was set and passes; missing cues are filed against the sound pack,
      // not the configuration.
      if (cue != -1 && !cues_.count(nameText(cue)))
        fail(content::kSoundPackPath, 0, "cue missing",
             nameText(cue) + " (" + row.name + " of " + kind + " " + record.first + ")");
      continue;
    }
    // Reset for each record, since recordHasField sets it only for fields it knows.
    bool answer = false;
    if (!recordHasField(kind, row.name, record.second, answer))
      return fail(row.file, 0, "unknown contract field", kind + "." + row.name);
    if (!answer)
      fail(row.file, 0, "configuration field missing",
           kind + " " + record.first + " has no " + row.name);
  }
}

// Templates named by the configurations.

void CContentChecker::requireTemplateState(const std::string& file, BaseNode* setting,
                                           int32_t templateName, const std::string& state,
                                           const std::string& why) {
  // A node that is not a template collection is passed over without a report.
  auto* collection = kind_cast<TemplateCollectionNode>(setting);
  if (!collection) return;
  // A template name of -1 is reported as a missing template.
  BaseNode* owner = templateName == -1 ? nullptr : collection->findTemplate(templateName);
  if (!owner) return fail(file, 0, "template missing", nameText(templateName) + " (" + why + ")");
  std::string parts;
  // An empty state checks only that the template exists. partsHoldState's reason is appended after
  // "; " only when it gave one.
  if (!state.empty() && !partsHoldState(owner, nameId(state.c_str()), parts))
    fail(file, 0, "template state missing",
         nameText(templateName) + ":" + state + " (" + why + (parts.empty() ? "" : "; ") + parts +
             ")");
}

void CContentChecker::checkConfigTemplates(const content::ContractRow& row, BaseNode* level,
                                           BaseNode* setting) {
  const std::string kind = row.owner;
  const std::string field = row.name;
  if (kind == "Client" && field == "TemplateName") {
    for (auto it = objects_->getClients().begin(); it != objects_->getClients().end(); ++it)
      requireTemplateState(row.file, setting, it->value->templateName, "",
                           "TemplateName of client " + nameText(it->key));
  } else if (kind == "Staff" && field == "Template") {
    for (auto it = objects_->getStaff().begin(); it != objects_->getStaff().end(); ++it)
      requireTemplateState(row.file, setting, it->value->templateName, "",
                           "Template of staff " + nameText(it->key));
  } else if (kind == "Level" && (field == "HeroType" || field == "NewClientName")) {
    for (const auto& entry : levels_) {
      for (uint32_t i = 0; i < entry.second->levels.size(); ++i) {
        const LevelConfig& config = *entry.second->levels[i];
        // Each level is played with its own setting's templates.
        if (config.settingIndex != setting_) continue;
        const std::string what = field + " of level " + std::to_string(i + 1);
        if (field == "HeroType") {
          // HeroType must name a staff record, and the report goes against the level file it came
          // from.
          if (!objects_->findStaff(config.heroType))
            fail(entry.first, 0, "configuration record missing",
                 "Staff " + nameText(config.heroType) + " (" + what + ")");
          continue;
        }
        // -1 means the level brings no new client.
        if (config.newClientName == -1) continue;
        // The new-client card stands a copy of this client's template and plays these.
        const ClientConfig* client = objects_->findClient(config.newClientName);
        if (!client) {
          fail(entry.first, 0, "configuration record missing",
               "Client " + nameText(config.newClientName) + " (" + what + ")");
          continue;
        }
        // Both stand states are required of the client's template, reported against the row's
        // file.
        for (const char* state : {content::kStateStand, content::kStateStand1})
          requireTemplateState(row.file, setting, client->templateName, state,
                               "the new-client copy of " + what);
      }
    }
  } else if (kind == content::kLocationsNode && field == "TemplateName") {
    // With no level scene there are no locations, and nothing is checked.
    BaseNode* locations =
        level ? level->findChildByName(nameId(content::kLocationsNode), 1) : nullptr;
    for (uint32_t i = 0; locations && i < locations->getChildCount(); ++i) {
      auto* location = kind_cast<GLocationNode>(locations->getChild(i));
      if (!location) continue;
      // A hidden place without a template is one the club starts without; what the shop
      // sells for it is checked with the upgrades.
      if (location->getTemplateName() == -1 && !location->isVisible()) continue;
      const std::string what = "location " + nameText(location->getName());
      requireTemplateState(row.file, setting, location->getTemplateName(), "", what);
      // A visible location without a template fails here too, as well as in the template check
      // above.
      if (!objects_->findLocation(location->getTemplateName()))
        fail(content::kObjectConfigurationFiles[1], 0, "configuration record missing",
             "Location " + nameText(location->getTemplateName()) + " (" + what + ")");
    }
  } else {
    // Any other owner and field pair in a template row is reported as an unknown field.
    fail(row.file, 0, "unknown contract field", kind + "." + field);
  }
}

// The states a template plays for a resource's service animation.
void CContentChecker::checkServiceAnimations(const content::ContractRow& row, BaseNode* setting) {
  // Reports against the object configurations when the resource is unknown, and otherwise against
  // the setting's template file.
  auto require = [&](int32_t templateName, int32_t resourceName, const std::string& who) {
    const ResourceConfig* resource = objects_->findResource(resourceName);
    if (!resource)
      return fail(content::kObjectConfigurationFiles[0], 0, "configuration record missing",
                  "Resource " + nameText(resourceName) + " (served to " + who + ")");
    const std::string animation = nameText(resource->actionAnimationName);
    const std::string why = "service animation of " + nameText(resourceName) + " for " + who;
    if (resource->actionAnimationName == -1) return;  // its field row reports it
    // An ordinary animation needs one state of its own name; the dance needs its name followed by
    // each number from 1 to kDanceAnimationCount.
    if (animation != content::kDanceAnimation)
      return requireTemplateState(inSetting(content::kSettingTemplatesPath), setting, templateName,
                                  animation, why);
    for (int32_t n = 1; n <= content::kDanceAnimationCount; ++n)
      requireTemplateState(inSetting(content::kSettingTemplatesPath), setting, templateName,
                           animation + std::to_string(n), why);
  };
  const std::string kind = row.owner;
  if (kind == "Client") {
    // A client is served every resource its timings list, keyed by resource name.
    for (auto it = objects_->getClients().begin(); it != objects_->getClients().end(); ++it) {
      const auto& timings = it->value->resourceTimings;
      for (auto t = timings.begin(); t != timings.end(); ++t)
        require(it->value->templateName, t->key, "client " + nameText(it->key));
    }
  } else if (kind == "Staff") {
    // Staff are checked for each resource they provide.
    for (auto it = objects_->getStaff().begin(); it != objects_->getStaff().end(); ++it) {
      for (const ProvidedResource& provided : it->value->providedResources)
        require(it->value->templateName, provided.resource, "staff " + nameText(it->key));
    }
  } else {
    // Only clients and staff have service animations.
    fail(row.file, 0, "unknown contract record", kind);
  }
}

// Walk-grid routes.

void CContentChecker::checkWalkRoutes(const content::ContractRow& row, BaseNode* levelNode) {
  // Routes need the game's level scene class; any other root is reported as unreadable.
  auto* level = kind_cast<GGameLevelScene>(levelNode);
  if (!level)
    return fail(inSetting(content::kLevelScenePath), 0, "scene unreadable", "not a level scene");
  // row.owner names the parent node and row.name the start node, each searched one level down.
  BaseNode* places = level->findChildByName(nameId(row.owner), 1);
  BaseNode* start = places ? places->findChildByName(nameId(row.name), 1) : nullptr;
  if (!start)
    return fail(inSetting(content::kLevelScenePath), 0, "level node missing",
                std::string(row.owner) + "/" + row.name);
  // Children are bound, the grid is loaded from the row file's folder, and walk areas are stamped,
  // all before the grid is read below.
  level->bindChildren();
  // For "levels/setting1/wgrid.bin" the grid loads from "levels/setting1/".
  if (!level->loadWalkGrid(wide(folderOf(row.file))))
    return fail(row.file, 0, "walk grid unreadable", "the level cannot load it");
  level->stampWalkAreas();
  const WalkGrid& grid = level->getWalkGrid();
  const float cell = static_cast<float>(level->getCellSize());
  // Point to cell by dividing by the cell size; with cell 20, the point (40, 60) is cell (2, 3).
  auto cellOf = [cell](const Vector2d& point) {
    return WalkCell{saturateToInt(point.x / cell), saturateToInt(point.y / cell)};
  };
  auto cellText = [](const WalkCell& c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
  };
  const Vector2d from(start->getPosition().x, start->getPosition().y);
  // A start inside a footprint is reported, but the routes are still checked.
  if (grid.getWeight(cellOf(from).x, cellOf(from).y) > 0)
    fail(row.file, 0, "route through a location footprint",
         std::string(row.name) + " stands in a footprint at cell " + cellText(cellOf(from)));
  for (GLocationNode* location : level->getLocations()) {
    // Locations without a known configuration are skipped; no mount point can be computed for
    // them.
    const LocationConfig* config = objects_->findLocation(location->getTemplateName());
    if (!config) continue;  // the location template row reports it
    const std::string what = std::string(row.name) + " to " + nameText(location->getName());
    // The target is the location's position moved by its configured hero mount point.
    const Vector2d to(location->getPosition().x + config->heroMountPoint.x,
                      location->getPosition().y + config->heroMountPoint.y);
    // The heroine walks with diagonal steps, along the smoothed path the level finds.
    Array<Vector2d> path;
    level->findPath(from, to, path, true);
    // A path of fewer than two points gives no segment to walk and counts as no route.
    if (path.size() < 2) {
      fail(row.file, 0, "no walk-grid route", what);
      continue;
    }
    // Stored destination first: walk it from the back, sampling each segment finely between
    // cell centres; a diagonal step past a footprint's corner only touches the corner point.
    for (uint32_t i = path.size() - 1; i > 0; --i) {
      const WalkCell crossed = footprintOnSegment(grid, path[i], path[i - 1], cell);
      if (crossed.x >= 0) {
        fail(row.file, 0, "route through a location footprint",
             what + " crosses one at cell " + cellText(crossed));
        // One report per location, for the first segment found crossing a footprint.
        break;
      }
    }
  }
}

}  // namespace plimova
