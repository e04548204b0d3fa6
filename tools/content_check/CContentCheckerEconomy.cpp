#include <string>

#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/String.h"
#include "game/content/GContentContract.h"
#include "game/level/ClientOrderList.h"
#include "game/level/ClientsQueueEntry.h"
#include "game/level/LevelConfig.h"
#include "game/level/LevelsConfiguration.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ResourceConfig.h"
#include "tools/content_check/CContentChecker.h"

// The money rule: a client's purse holds the "MoneyBoost" of what she is served, and she pays
// it out at the checkout, so a level none of whose resources has one never pays a client.

namespace plimova {

using namespace yvo;

namespace {

bool paysFor(const ObjectConfigurations& objects, int32_t resource) {
  const ResourceConfig* config = resource != -1 ? objects.findResource(resource) : nullptr;
  return config && config->moneyBoost > 0.0f;
}

// Whether some resource the level's clients are served (their orders, the items asked for
// during them, and the checkout every client ends with) pays.
bool levelPays(const ObjectConfigurations& objects, const LevelConfig& level) {
  if (paysFor(objects, NameRegistry::intern(String(content::kCheckOutResource)))) return true;
  for (const ClientsQueueEntry& entry : level.clientsQueue) {
    for (const ClientsQueueMember& member : entry.members) {
      if (!member.orders) continue;
      for (const ClientOrder& order : member.orders->orders) {
        if (paysFor(objects, order.resource)) return true;
        for (const ClientOrderItem& item : order.items) {
          if (item.active && paysFor(objects, item.resource)) return true;
        }
      }
    }
  }
  return false;
}

}  // namespace

void CContentChecker::checkLevelsPay() {
  if (!objects_) return;
  for (const char* path : {content::kLevelConfigsPath, content::kLevelConfigsEasyPath}) {
    const LevelsConfiguration* levels = levelsOf(path);
    if (!levels) continue;
    for (uint32_t i = 0; i < levels->levels.size(); ++i) {
      const LevelConfig* level = levels->levels[i].get();
      if (!level || level->clientsQueue.size() == 0 || levelPays(*objects_, *level)) continue;
      fail(path, 0, "level pays nothing",
           "level " + std::to_string(i + 1) +
               ": no resource its clients are served has a "
               "\"MoneyBoost\"");
    }
  }
}

}  // namespace plimova
