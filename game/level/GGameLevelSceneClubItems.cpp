#include <cmath>

#include "engine/audio/CSoundCue.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/scene/CEngineServices.h"
#include "engine/scene/ControlNode.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GGameLevelSceneHeartFlight.h"
#include "game/level/GLocationNode.h"
#include "game/widgets/GBoomboxHeartsEffectNode.h"
#include "game/widgets/GMagnetMovableNode.h"
#include "game/widgets/GShellServices.h"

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

void GGameLevelScene::sendFlyingHeart(GLocationNode* boombox, GClientNode* client, float amount) {
  static const int32_t kHearts = yvo::NameRegistry::intern(yvo::String("Hearts"));
  static const int32_t kDelivering = yvo::NameRegistry::intern(yvo::String("Delivering"));
  yvo::ControlNode* root = boombox ? boombox->getTemplateRoot() : nullptr;
  auto* hearts =
      yvo::kind_cast<GBoomboxHeartsEffectNode>(root ? root->findChildByName(kHearts, 1) : nullptr);
  yvo::BaseNode* icon = client->getHeartIcon(client->getHearts() + amount);
  // Checked before a heart is taken, so the boombox loses none that cannot fly.
  if (!hearts || !icon || !effectsHolder_) return;
  const float x = client->getPosition().x;
  yvo::Vector2d orbit;
  yvo::RefPointer<yvo::BaseNode> heart =
      yvo::RefPointer<yvo::BaseNode>::retain(hearts->takeNearestObject(&x, &orbit));
  if (!heart) return;
  const yvo::Matrix4& at = heart->getAbsoluteTransform();
  const yvo::Vector2d place = GShellServices::get().screenToDesign(yvo::Vector2d(at[12], at[13]));
  auto* magnet = new GMagnetMovableNode(getContext(), nullptr, getSceneManager());
  magnet->setParent(effectsHolder_);
  magnet->release();
  magnet->setPosition(yvo::Vector3d(place.x, place.y, 0.0f));
  const yvo::Vector3d& size = heart->getBounds();
  magnet->setBounds(size);
  magnet->setPivotPoint(yvo::Vector2d(size.x * 0.5f, size.y * 0.5f));
  // The effect drew its hearts itself; in the magnet the heart is an ordinary child.
  heart->setGhost(false);
  heart->setParent(magnet);
  heart->setPosition(yvo::Vector3d());
  auto flight = yvo::RefPointer<GGameLevelSceneHeartFlight>::adopt(
      new GGameLevelSceneHeartFlight(client, magnet));
  heartFlights_.append(flight);
  magnet->setTarget(icon, flight.get());
  const float side = client->getPosition().x > getPosition().x ? 40.0f : -40.0f;
  magnet->setVelocity(yvo::Vector2d(side, -400.0f));
  magnet->pullStrength = 800.0f;
  heart->startState(kDelivering);
  heart->setState(kDelivering);
  // The icons wait for the heart to land.
  client->setHeartIconsLocked(true);
  client->updateHeartIcons();
}

bool GGameLevelScene::boostNeediestClient(GLocationNode* location, float amount) {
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
  sendFlyingHeart(location, chosen, amount);
  chosen->addHearts(amount);
  return true;
}

bool GGameLevelScene::applyClubItem(GLocationNode* location, float amount) {
  boostQueue(location, amount);
  boostNeediestClient(location, amount);
  return true;
}

}  // namespace plimova
