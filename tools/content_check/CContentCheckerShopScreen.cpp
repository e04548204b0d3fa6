#include <set>
#include <string>

#include "engine/device/files/CFilesManager.h"
#include "engine/device/files/IXmlStreamReader.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CPropertyDataVector.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/BaseNode.h"
#include "engine/scene/KeyFrame.h"
#include "engine/scene/NodeState.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/content/GContentContract.h"
#include "game/level/UpgradesConfiguration.h"
#include "tools/content_check/CContentChecker.h"
#include "tools/content_check/CheckingText.h"

// The shop screen's rules: every Type an upgrades file can put on sale has its icon and its
// two texts, and the list element's slides end where the element stands.

namespace plimova {

using namespace yvo;
using namespace checking;

namespace {

// The steps of the file the shop can offer: those with a Type and a price. Free steps are
// given with their level and never offered. Calls back with the Type and whether the step is
// an environment one.
template <typename Visit>
void forEachSoldStep(const UpgradesConfiguration& upgrades, Visit visit) {
  const auto& levels = upgrades.getLevels();
  for (uint32_t l = 0; l < levels.size(); ++l) {
    const UpgradeLevel& level = levels[l];
    for (const auto* group : {&level.staff, &level.locations, &level.env}) {
      for (uint32_t i = 0; i < group->size(); ++i) {
        const UpgradeStep* step = (*group)[i].get();
        if (step && step->type != -1 && step->price > 0)
          visit(nameText(step->type), group == &level.env);
      }
    }
  }
}

}  // namespace

std::string CContentChecker::shopIconPath(const std::string& folder, const std::string& type,
                                          bool environment, const std::string& setting) {
  if (environment) return folder + "S" + setting + type + ".png";
  if (type == content::kShopPadType) return folder + type + "_s" + setting + ".png";
  return folder + type + ".png";
}

void CContentChecker::checkShopOffers() {
  using content::RowKind;
  auto dictionary = RefPointer<CDictionary>::adopt(new CDictionary());
  if (IXmlStreamReader* reader = openXml(content::kDictionaryPath)) {
    dictionary->load(reader);
    reader->release();
  }
  for (const auto& row : content::contractRows()) {
    if (row.kind != RowKind::ShopIcon && row.kind != RowKind::ShopTexts) continue;
    for (int32_t setting : settings_) checkShopOffers(row, setting, *dictionary);
  }
}

void CContentChecker::checkShopOffers(const content::ContractRow& row, int32_t setting,
                                      CDictionary& dictionary) {
  using content::RowKind;
  // The rows name setting 1's files; every setting's offers follow the same table.
  const std::string file = settingPath(row.file, setting);
  IXmlStreamReader* reader = openXml(file);
  if (!reader) return;  // named by the file rows
  auto upgrades = RefPointer<UpgradesConfiguration>::adopt(new UpgradesConfiguration());
  upgrades->load(*reader);
  reader->release();
  std::set<std::string> reported;
  forEachSoldStep(*upgrades, [&](const std::string& type, bool environment) {
    if (!reported.insert(type).second) return;
    if (row.kind == RowKind::ShopIcon) {
      const std::string icon = shopIconPath(row.owner, type, environment, std::to_string(setting));
      if (!exists(icon)) fail(file, 0, "shop icon missing", type + " (" + icon + ")");
      return;
    }
    for (const std::string& key : {type, type + row.name}) {
      if (dictionary.getText(String(key.c_str())) == wide("%" + key + "%"))
        fail(file, 0, "shop text missing", type + " has no dictionary entry " + key);
    }
  });
}

void CContentChecker::checkShopSlides(TemplateCollectionNode* ui) {
  if (!ui) return;
  BaseNode* list = ui->findTemplate(nameId(content::kShopListTemplate));
  BaseNode* element = list ? list->findChildByName(nameId("Element"), 1) : nullptr;
  if (!element) return;  // named by the scene rows
  for (const char* name : {"SlideL", "SlideR"}) {
    NodeState* state = element->getState(nameId(name));
    if (!state) continue;  // named by the state rows
    auto* frames = state->getActionCount() ? kind_cast<KeyFrame>(state->getAction(0)) : nullptr;
    const int32_t entry = frames && frames->getBag() ? frames->getBag()->indexOf("Position") : -1;
    const CPropertyDataVector3d* last = nullptr;
    if (entry >= 0 && frames->getFrameCount() > 0) {
      const KeyFrame::Frame& end = frames->getFrame(frames->getFrameCount() - 1);
      if (static_cast<uint32_t>(entry) < end.values.size())
        last = kind_cast<CPropertyDataVector3d>(end.values[entry].get());
    }
    // The shop adds the element's place to each value: any other first action, or an end
    // beside (0, 0, 0), leaves the slid offers out of their slots.
    if (!last) {
      fail(content::kUiTemplatesPath, 0, "shop slide without key frames",
           std::string(content::kShopListElement) + ":" + name +
               " does not start with a KeyFrame of Position values");
    } else if (last->getValue().x != 0.0f || last->getValue().y != 0.0f ||
               last->getValue().z != 0.0f) {
      fail(content::kUiTemplatesPath, 0, "shop slide ends beside its slot",
           std::string(content::kShopListElement) + ":" + name);
    }
  }
}

}  // namespace plimova
