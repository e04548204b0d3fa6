#include <cmath>

#include "engine/audio/CSoundCue.h"
#include "engine/foundation/CRandom.h"
#include "engine/scene/CEngineServices.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GLocationNode.h"
#include "game/level/GShellServices.h"

namespace plimova {

bool GGameLevelScene::boostQueue(GLocationNode*, float amount) {
  for (GLocationNode* place : queuePlaces_) {
    // A copy: a boosted client may leave its place while it reacts.
    yvo::Array<GClientNode*> clients = place->getClients();
    for (GClientNode* first : clients) {
      for (GClientNode* client = first; client != nullptr; client = client->getNext()) {
        if (client->getState() == kClientLeaving) continue;
        client->addHearts(amount);
        client->playHappyMusic();
        if (client->getNext() == first) break;
      }
    }
  }
  yvo::CSoundCue* cue = playCue("QueueBoxAction", true);
  if (cue != nullptr) {
    const bool wasHolding = static_cast<bool>(boostCue_);
    boostCue_ = yvo::RefPointer<yvo::CSoundCue>::retain(cue);
    // The music is already down while an earlier cue is held.
    if (!wasHolding) GShellServices::get().duckMusic(false);
  }
  // No new instance because the cue still sounds: the held one stays, so the day loop can
  // still restore the music once it ends.
  return true;
}

bool GGameLevelScene::boostNeediestClient(GLocationNode*, float amount) {
  yvo::Array<GClientNode*> candidates;
  float minimum = 100000.0f;
  for (GLocationNode* location : locations_) {
    for (GClientNode* client : location->getClients()) {
      if (client->getState() == kClientLeaving) continue;
      const float hearts = client->getHearts();
      if (hearts < minimum && hearts <= static_cast<float>(client->getHeartCapacity()) - 0.499f) {
        minimum = hearts;
        candidates.clear();
        candidates.append(client);
      } else if (std::fabs(hearts - minimum) <= 0.01f) {
        candidates.append(client);
      }
    }
  }
  if (candidates.empty()) return false;
  const uint32_t draw = yvo::CEngineServices::getInstance()->getRandom()->nextTwister();
  GClientNode* chosen = candidates[draw % candidates.size()];
  playCue("BoomboxAction", false);
  chosen->addHearts(amount);
  return true;
}

bool GGameLevelScene::applyClubItem(GLocationNode* location, float amount) {
  boostQueue(location, amount);
  boostNeediestClient(location, amount);
  return true;
}

}  // namespace plimova
