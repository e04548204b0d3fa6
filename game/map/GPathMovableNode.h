#pragma once

#include <cstdint>

#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/scene/BaseNode.h"
#include "game/map/GMapPath.h"

namespace plimova {

// Moves a node along a map path at a constant speed: each point gets a fresh sideways offset
// from its spread, the scale follows the points' scales, each segment sets a direction state
// on the children, and the end of the path sets "Stop" and tells the parent. Something else
// calls advance with the elapsed time.
class GPathMovableNode : public yvo::BaseNode {
  YVO_TYPE(BaseNode, 1129)

 public:
  GPathMovableNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                   yvo::ISceneManager* sceneManager = nullptr);
  ~GPathMovableNode() override;

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  // Begins a walk from the first point (the last with reverse); ignored for a path of fewer
  // than two points. With wrap the walk goes on past an end from the other end.
  void start(GMapPath* path, int32_t notifyStateId, bool reverse, bool wrap);
  // Moves by speed x elapsed. Past the end the node rests on the last point, "Stop" is set
  // and the parent gets the end event; the next call releases the path.
  void advance(uint32_t elapsed);
  // Releases the path, sets "Stop" and calls onStop; nothing without a path.
  void stop();

  // Neighbouring indices along and against the walking direction.
  int32_t nextIndex(int32_t index) const;
  int32_t previousIndex(int32_t index) const;
  // Point index with a fresh sideways offset; (0, 0) off the path.
  yvo::Vector2d pointAt(int32_t index) const;

  // The direction state of the eight 30- and 60-degree sectors ("Right" ... "RightDown"),
  // screen y growing downwards; -1 when none applies.
  static int32_t directionStateFor(const yvo::Vector2d& direction);
  // The same for an angle in degrees, counter-clockwise from the right, held to 0..360.
  static int32_t directionStateForDegrees(float degrees);

  virtual void onStart() {}
  virtual void onStop() {}
  virtual void setDirection(const yvo::Vector2d& direction);

  GMapPath* getPath() const { return path_.get(); }
  bool isReverse() const { return reverse_; }
  bool isWrap() const { return wrap_; }
  int32_t getNotifyStateId() const { return notifyStateId_; }
  int32_t getDirectionState() const { return directionState_; }
  int32_t getTargetIndex() const { return targetIndex_; }
  const yvo::Vector2d& getFromPoint() const { return fromPoint_; }
  const yvo::Vector2d& getToPoint() const { return toPoint_; }
  float getFromScale() const { return fromScale_; }
  float getToScale() const { return toScale_; }
  float getTravelled() const { return travelled_; }

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;

  // Units per second; the map scene sets it for pedestrians.
  float speed = 100.0f;

 protected:
  // Sets the direction state for the direction (the plain walkers' setDirection).
  void applyDirectionState(const yvo::Vector2d& direction);

 private:
  bool hasIndex(int32_t index) const;
  void finishWalk();

  yvo::RefPointer<GMapPath> path_;
  bool reverse_ = false;
  bool wrap_ = false;
  int32_t notifyStateId_ = -1;
  int32_t directionState_ = -1;
  int32_t targetIndex_ = -1;
  yvo::Vector2d fromPoint_;
  yvo::Vector2d toPoint_;
  float fromScale_ = 1.0f;
  float toScale_ = 1.0f;
  float travelled_ = 0.0f;
};

}  // namespace plimova
