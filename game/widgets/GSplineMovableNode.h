#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/scene/BaseNode.h"

namespace plimova {

// One end of a flight: a place and the Hermite tangent there (units per unit of t). A second
// key that follows a node takes that node's place on every moving tick.
struct SplineKey {
  yvo::Vector2d position;
  yvo::Vector2d tangent;
  yvo::BaseNode* followNode = nullptr;
};

// Flies once along a cubic Hermite segment between its first two keys: it waits delayMs,
// moves over durationMs, optionally turned along its way, and at the end starts its state
// "SelfDestruct"; when that state has completed it leaves the tree. The owner sets the delay
// and the duration before setPath. Nothing of it is saved; a copy gets only the node part.
class GSplineMovableNode : public yvo::BaseNode, public yvo::ITimedCallback {
  YVO_TYPE(BaseNode, 1164)

 public:
  static constexpr uint32_t kUpdatePeriod = 30;

  enum Phase : int32_t { kIdle = 0, kWaiting = 1, kMoving = 2 };

  GSplineMovableNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                     yvo::ISceneManager* sceneManager = nullptr);
  ~GSplineMovableNode() override;

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  // Starts the flight at the first key; fewer than two keys are ignored. A node outside a
  // shown scene does not move.
  void setPath(const yvo::Array<SplineKey>& path);
  const yvo::Array<SplineKey>& getKeys() const { return keys_; }
  int32_t getPhase() const { return phase_; }
  int32_t getElapsedMs() const { return elapsedMs_; }

  bool OnUpdate(uint32_t elapsed) override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  // "SelfDestruct" completed: the node leaves its parent.
  bool OnStateComplete(yvo::CEventNodeStateComplete* event) override;

  // Wait before moving, counted from setPath.
  int32_t delayMs = 0;
  // Time from the first key to the second; 0 or less lands at the first moving tick.
  int32_t durationMs = 1000;
  // Turns the node along the curve's tangent.
  bool alignToPath = false;

 private:
  void move();

  yvo::Array<SplineKey> keys_;
  // Held for the flight, so a follow node that goes away early cannot be left dangling.
  yvo::RefPointer<yvo::BaseNode> followHold_;
  int32_t elapsedMs_ = 0;
  int32_t phase_ = kIdle;
};

}  // namespace plimova
