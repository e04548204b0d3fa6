/*
 * Helpers for finding nodes by interned name, reaching the active profile and the dictionary
 * through engine singletons, and formatting numbers with the shared thousands delimiter. Each
 * lookup returns null, instead of failing, when any step along the way is missing.
 */
#include "game/widgets/SceneLookups.h"

#include <cstring>
#include <string>

#include "engine/device/core/CYVODevice.h"
#include "engine/device/profiles/CDictionary.h"
#include "engine/device/profiles/CProfileManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/TextUtils.h"
#include "engine/scene/CEngineServices.h"
#include "game/widgets/ThousandsDelimiter.h"

namespace plimova {

int32_t nameId(const char* text) {
  return yvo::NameRegistry::intern(yvo::String(text));
}

yvo::BaseNode* directChild(const yvo::BaseNode* parent, const char* name) {
  return parent ? parent->findChildByName(nameId(name), 1) : nullptr;
}

yvo::BaseNode* directChildAtPath(const yvo::BaseNode* root, const char* path) {
  const yvo::BaseNode* node = root;
  const char* start = path;
  while (node && start) {
    const char* slash = std::strchr(start, '/');
    // Each step takes the text up to the next slash, so "a/b" looks up child "a" and then its
    // child "b".
    const std::string name = slash ? std::string(start, slash) : std::string(start);
    node = directChild(node, name.c_str());
    // The loop ends after the last name, or as soon as a step finds nothing.
    start = slash ? slash + 1 : nullptr;
  }
  // The root is only read here; the node found is handed out mutable, as directChild returns it.
  return const_cast<yvo::BaseNode*>(node);
}

yvo::CProfile* activePlayer() {
  yvo::CYVODevice* device = yvo::getDevice();
  yvo::CProfileManager* profiles = device ? device->getProfileManager() : nullptr;
  return profiles ? profiles->getActiveProfile() : nullptr;
}

yvo::CDictionary* gameDictionary() {
  yvo::CEngineServices* services = yvo::CEngineServices::getInstance();
  return services ? services->getDictionary() : nullptr;
}

yvo::WString groupedNumber(int32_t amount) {
  return yvo::formatThousands(amount, getThousandsDelimiter());
}

yvo::WString moneyText(int32_t amount) {
  const yvo::WString number = groupedNumber(amount);
  yvo::CDictionary* dictionary = gameDictionary();
  // Without a dictionary, the bare grouped number is returned.
  if (!dictionary) return number;
  // The three empty strings fill the entry's remaining argument slots.
  return dictionary->formatText("MoneyDollar", number, yvo::WString(), yvo::WString(),
                                yvo::WString());
}

}  // namespace plimova
