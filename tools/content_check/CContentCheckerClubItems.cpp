#include <string>

#include "engine/scene/BaseNode.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "game/content/GContentContract.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ResourceConfig.h"
#include "game/widgets/GBoomboxHeartsEffectNode.h"
#include "tools/content_check/CContentChecker.h"
#include "tools/content_check/CheckingText.h"

namespace plimova {

using namespace yvo;
using namespace checking;

namespace {

// The item kind whose taking sends a heart to the neediest client.
constexpr int32_t kNeediestClientItem = 5;

}  // namespace

// The level sends the boombox's heart from the direct child "Hearts" of the place's look; a
// look without it still gives the heart, but nothing flies and nothing says why.
void CContentChecker::checkBoomboxLook(const std::string& upgradesFile, int32_t levelIndex,
                                       int32_t line, int32_t model) {
  const LocationConfig* config = objects_ ? objects_->findLocation(model) : nullptr;
  if (!config) return;
  bool sendsHeart = false;
  for (const ProvidedResource& provided : config->providedResources) {
    const ResourceConfig* resource = objects_->findResource(provided.resource);
    sendsHeart = sendsHeart || (resource && resource->itemType == kNeediestClientItem);
  }
  if (!sendsHeart) return;
  auto found = settingTemplates_.find(setting_);
  auto* templates =
      found == settingTemplates_.end()
          ? nullptr
          : kind_cast<TemplateCollectionNode>(dynamic_cast<BaseNode*>(found->second.get()));
  BaseNode* look = templates ? templates->findTemplate(model) : nullptr;
  if (!look) return;  // the template rule names a missing look
  BaseNode* hearts = look->findChildByName(nameId("Hearts"), 1);
  if (hearts && hearts->isKindOf(GBoomboxHeartsEffectNode::kTypeId)) return;
  fail(inSetting(content::kSettingTemplatesPath), 0, "boombox without its hearts",
       nameText(model) + " (sold as " + nameText(line) + " at level " + std::to_string(levelIndex) +
           " of " + upgradesFile + ") has no child Hearts of class GBoomboxHeartsEffectNode");
}

}  // namespace plimova
