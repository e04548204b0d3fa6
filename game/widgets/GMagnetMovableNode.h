#pragma once

#include <cstdint>

#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/BaseNode.h"

namespace plimova {

class IHeartIconsOwner;

// Flies to a target node: thrown off with a velocity that dies down by 80 units per second
// every second while a pull towards the target grows by pullStrength every second. When it
// passes the target's x (in the direction it started towards it) it snaps onto the aim point,
// plays "SelfDestruct", lets go of the target when that state completes and leaves the tree at
// its next tick, after refreshing its owner client's heart icons.
class GMagnetMovableNode : public yvo::BaseNode, public yvo::ITimedCallback {
  YVO_TYPE(BaseNode, 1163)

 public:
  static constexpr uint32_t kUpdatePeriod = 30;

  GMagnetMovableNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                     yvo::ISceneManager* sceneManager = nullptr);
  ~GMagnetMovableNode() override;

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  // Holds the target, remembers the owner (not held; it must outlive the flight or be null),
  // starts from the current position with no pull and joins the scene's scheduler.
  void setTarget(yvo::BaseNode* target, IHeartIconsOwner* ownerClient);
  void setVelocity(const yvo::Vector2d& velocity) { throwVelocity_ = velocity; }

  yvo::BaseNode* getTarget() const { return target_.get(); }
  IHeartIconsOwner* getOwnerClient() const { return ownerClient_; }
  const yvo::Vector3d& getStartPosition() const { return startPosition_; }
  const yvo::Vector2d& getThrowVelocity() const { return throwVelocity_; }
  float getPullSpeed() const { return pullSpeed_; }
  bool hasArrived() const { return arrived_; }

  bool OnUpdate(uint32_t elapsed) override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  // "SelfDestruct" completed after arriving: the target is let go.
  bool OnStateComplete(yvo::CEventNodeStateComplete* event) override;

  // Growth of the pull's speed per second.
  float pullStrength = 500.0f;

 private:
  yvo::RefPointer<yvo::BaseNode> target_;
  IHeartIconsOwner* ownerClient_ = nullptr;
  yvo::Vector3d startPosition_;
  yvo::Vector2d throwVelocity_;
  float pullSpeed_ = 0.0f;
  bool arrived_ = false;
};

}  // namespace plimova
