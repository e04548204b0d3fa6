#pragma once

#include "engine/foundation/RefCounted.h"
#include "engine/scene/BaseNode.h"
#include "game/level/GClientNode.h"
#include "game/widgets/IHeartIconsOwner.h"

namespace plimova {

// A heart on its way from a boombox to a client: keeps the client alive for the magnet that
// carries the heart and passes the magnet's icon calls on to it. The level drops the record
// once the magnet has left the tree.
class GGameLevelSceneHeartFlight : public yvo::RefCounted, public IHeartIconsOwner {
 public:
  GGameLevelSceneHeartFlight(GClientNode* client, yvo::BaseNode* magnet)
      : client_(yvo::RefPointer<GClientNode>::retain(client)),
        magnet_(yvo::RefPointer<yvo::BaseNode>::retain(magnet)) {}

  void setHeartIconsLocked(bool locked) override { client_->setHeartIconsLocked(locked); }
  void updateHeartIcons() override { client_->updateHeartIcons(); }

  GClientNode* getClient() const { return client_.get(); }
  bool hasLanded() const { return magnet_->getParent() == nullptr; }

 private:
  yvo::RefPointer<GClientNode> client_;
  yvo::RefPointer<yvo::BaseNode> magnet_;
};

}  // namespace plimova
