#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/Vector2d.h"
#include "game/level/GObjectNode.h"

namespace plimova {

// A person who walks in a level: clients, workers and the heroine. Walks a list of points at
// a constant speed on the level's scheduler, plays one of eight directional walking states
// ("MoveRight", "MoveRightUp", ... "MoveRightDown") and "Stand" on arrival, and tells
// subclasses when a walk starts and ends. Wherever it is placed its depth is y + 0.1 x, so
// characters lower on the screen, and further right, are drawn in front.
class GCharacterNode : public GObjectNode {
  YVO_TYPE(GObjectNode, 1147)

 public:
  static constexpr uint32_t kWalkPeriod = 20;
  static constexpr float kDefaultVelocity = 250.0f;

  GCharacterNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                 yvo::ISceneManager* sceneManager = nullptr);
  ~GCharacterNode() override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using GObjectNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  // "Velocity" only when it is not 250.
  void getProperties(yvo::CPropertyBag& bag) const override;
  // A missing "Velocity" leaves the speed as it is.
  void setProperties(const yvo::CPropertyBag& bag) override;

  // Binds to the level, moves the walking onto the scheduler of the node's scene, stands, and
  // places the node at its own depth. A null scene is ignored.
  void setLevelScene(GGameLevelScene* scene) override;
  // One step of walking; always stays on the scheduler.
  bool OnUpdate(uint32_t elapsed) override;

  virtual void playMoveAnimation(const yvo::Vector2d& direction);
  virtual void OnWalkStarted() {}
  virtual void OnWalkFinished() {}

  // Walks the level's path between the points (diagonal steps allowed with the flag).
  bool walkTo(const yvo::Vector2d& from, const yvo::Vector2d& to, bool diagonal);
  // Starts walking the points; reversed means they are already destination first. With fewer
  // than two points the walk starts and finishes at once and the node stays where it is.
  bool startPath(const yvo::Array<yvo::Vector2d>& points, bool reversed);
  // Forgets the path, plays "Stand" and reports the walk finished.
  void stand();
  // Places the node at the point, at the depth of the point.
  void placeAt(const yvo::Vector2d& point);

  float getVelocity() const { return velocity_; }
  void setVelocity(float velocity) { velocity_ = velocity; }
  // Destination first; the last point is the one being walked from.
  const yvo::Array<yvo::Vector2d>& getPath() const { return path_; }
  float getTravelled() const { return travelled_; }
  int32_t getMoveState() const { return moveState_; }

  // The walking state of a movement (y grows downwards); -1 when none applies.
  static int32_t moveStateFor(const yvo::Vector2d& direction);
  static int32_t stateStart();
  static int32_t stateStand();

 protected:
  // For walking states of a subclass's own choosing.
  void setMoveState(int32_t state) { moveState_ = state; }
  // Stops the walk where it is, without the walk hooks.
  void clearPath() { path_.clear(); }

 private:
  float velocity_ = kDefaultVelocity;
  yvo::Array<yvo::Vector2d> path_;
  float travelled_ = 0.0f;
  int32_t moveState_ = -1;
};

}  // namespace plimova
