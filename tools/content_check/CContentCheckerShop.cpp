#include <string>

#include "engine/scene/Base.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/content/GContentContract.h"
#include "game/level/GLocationNode.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/UpgradesConfiguration.h"
#include "tools/content_check/CContentChecker.h"
#include "tools/content_check/CheckingText.h"

// The level-side shop rules: what a purchase installs exists, and the level scene and the
// setting's templates hold the states and effects the shop plays on them.

namespace plimova {

using namespace yvo;
using namespace checking;

namespace {

// "a/b" among direct children, one level at a time; the empty path is the node itself.
BaseNode* nodeAt(BaseNode* from, const std::string& path) {
  size_t at = 0;
  while (from && !path.empty() && at <= path.size()) {
    const size_t slash = path.find('/', at);
    from = from->findChildByName(nameId(path.substr(at, slash - at).c_str()), 1);
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  return from;
}

// Whether a template holds a part a template row asks for: a child path, or "path:state".
bool holdsPart(BaseNode* owner, const content::ContractRow& row) {
  const std::string name = row.name;
  if (row.kind == content::RowKind::TemplateChild) return nodeAt(owner, name) != nullptr;
  const size_t colon = name.find(':');
  BaseNode* node = colon == std::string::npos ? owner : nodeAt(owner, name.substr(0, colon));
  const std::string state = colon == std::string::npos ? name : name.substr(colon + 1);
  return node && node->getState(nameId(state.c_str()));
}

const Array<RefPointer<UpgradeStep>>& groupSteps(const UpgradeLevel& level,
                                                 const std::string& group) {
  if (group == "Locations") return level.locations;
  if (group == "Staff") return level.staff;
  return level.env;
}

// The first Type of a line: the model the club is given or first sold.
int32_t firstTypeOf(const UpgradesConfiguration& upgrades, int32_t line) {
  for (const UpgradeLevel& level : upgrades.getLevels())
    for (const auto& step : level.locations)
      if (step->name == line && step->type != -1) return step->type;
  return -1;
}

}  // namespace

void CContentChecker::checkLevelShopRow(const content::ContractRow& row, BaseNode* level,
                                        TemplateCollectionNode* setting) {
  using content::RowKind;
  switch (row.kind) {
    case RowKind::ShopTypes:
      return checkShopTypes(row, level, setting);
    case RowKind::LocationState: {
      BaseNode* locations =
          level ? level->findChildByName(nameId(content::kLocationsNode), 1) : nullptr;
      const bool firstOnly = std::string(row.owner) == "first";
      for (uint32_t i = 0; locations && i < locations->getChildCount(); ++i) {
        auto* location = kind_cast<GLocationNode>(locations->getChild(i));
        if (!location) continue;
        // The location's own state, not its service state of the same getter name.
        if (!static_cast<BaseNode*>(location)->getState(nameId(row.name)))
          fail(row.file, 0, "location state missing",
               nameText(location->getName()) + ":" + row.name);
        if (firstOnly) break;
      }
      return;
    }
    case RowKind::BackgroundState:
      return requireBackgroundState(row.file, level, row.name, "");
    case RowKind::TemplateAction: {
      // "path:state:action"
      const std::string name = row.name;
      const size_t second = name.rfind(':');
      const size_t first = name.rfind(':', second - 1);
      BaseNode* owner = setting ? setting->findTemplate(nameId(row.owner)) : nullptr;
      if (!owner) return;  // the template row names it
      BaseNode* node = nodeAt(owner, name.substr(0, first));
      NodeState* state =
          node ? node->getState(nameId(name.substr(first + 1, second - first - 1).c_str()))
               : nullptr;
      if (!state || !state->findAction(nameId(name.substr(second + 1).c_str())))
        fail(row.file, 0, "template action missing", std::string(row.owner) + ":" + name);
      return;
    }
    default:
      return;
  }
}

// "Bg" is set to a state, which plays on its children: one of them must hold it.
void CContentChecker::requireBackgroundState(const std::string& file, BaseNode* level,
                                             const std::string& state, const std::string& why) {
  BaseNode* background = level ? level->findChildByName(nameId(content::kBackground), 1) : nullptr;
  if (!background) return;  // the level node row names it
  for (uint32_t i = 0; i < background->getChildCount(); ++i)
    if (background->getChild(i)->getState(nameId(state.c_str()))) return;
  fail(file, 0, "background state missing",
       std::string(content::kBackground) + ":" + state + (why.empty() ? "" : " (" + why + ")"));
}

void CContentChecker::checkShopTypes(const content::ContractRow& row, BaseNode* level,
                                     TemplateCollectionNode* setting) {
  const auto found = upgrades_.find(row.file);
  if (found == upgrades_.end()) return;  // the file row names it
  const UpgradesConfiguration& upgrades = *found->second;
  const std::string group = row.owner;
  for (const UpgradeLevel& stepLevel : upgrades.getLevels()) {
    for (const auto& step : groupSteps(stepLevel, group)) {
      if (step->type == -1) continue;  // a base step installs nothing
      const std::string type = nameText(step->type);
      const std::string what = "sold as " + nameText(step->name) + " at level " +
                               std::to_string(stepLevel.index) + " of " + row.file;
      if (group == "Staff") {
        if (!objects_->findStaff(step->type))
          fail(content::kObjectConfigurationFiles[2], 0, "configuration record missing",
               "Staff " + type + " (" + what + ")");
      } else if (group == "Env") {
        requireBackgroundState(inSetting(content::kLevelScenePath), level, type, what);
        for (const char* suffix : content::kEnvStateSuffixes)
          requireBackgroundState(inSetting(content::kLevelScenePath), level, type + suffix, what);
      } else {
        if (!objects_->findLocation(step->type))
          fail(content::kObjectConfigurationFiles[1], 0, "configuration record missing",
               "Location " + type + " (" + what + ")");
        BaseNode* look = setting ? setting->findTemplate(step->type) : nullptr;
        if (!look) {
          if (setting)
            fail(inSetting(content::kSettingTemplatesPath), 0, "template missing",
                 type + " (" + what + ")");
          continue;
        }
        // A bought model takes the place of the first: it needs every part the game looks up
        // in that one.
        const int32_t model = firstTypeOf(upgrades, step->name);
        if (model == -1 || model == step->type) continue;
        for (const content::ContractRow& part : content::contractRows()) {
          if ((part.kind != content::RowKind::TemplateChild &&
               part.kind != content::RowKind::TemplateState) ||
              std::string(part.owner) != nameText(model))
            continue;
          if (!holdsPart(look, part))
            fail(inSetting(content::kSettingTemplatesPath), 0,
                 part.kind == content::RowKind::TemplateChild ? "template child missing"
                                                              : "template state missing",
                 type + (part.kind == content::RowKind::TemplateChild ? "/" : ":") + part.name +
                     " (" + what + ", as " + nameText(model) + " has)");
        }
      }
    }
  }
}

}  // namespace plimova
