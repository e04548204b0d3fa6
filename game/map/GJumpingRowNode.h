#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "engine/foundation/ITimedCallback.h"
#include "engine/foundation/RefCounted.h"
#include "engine/foundation/Vector2d.h"
#include "engine/scene/BaseNode.h"

namespace plimova {

// One hopping child of a row.
struct GJumpingRowEntry {
  yvo::RefPointer<yvo::BaseNode> node;
  // The landing line (y grows downwards).
  float groundY = 0.0f;
  float velocity = 0.0f;
  // 0 while resting.
  float accel = 0.0f;
  int32_t waitTimer = 0;
  int32_t actionTimer = 0;
};

// A row of children that hop up from the line y = 0 after drawn rests and now and then play
// their "Action" state. The row is the children it has when loaded or copied.
class GJumpingRowNode : public yvo::BaseNode, public yvo::ITimedCallback {
  YVO_TYPE(BaseNode, 1140)

 public:
  static constexpr uint32_t kUpdatePeriod = 30;

  GJumpingRowNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                  yvo::ISceneManager* sceneManager = nullptr);
  ~GJumpingRowNode() override;

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();

  bool OnUpdate(uint32_t elapsed) override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void collectRenderables(yvo::RenderList& list) override;
  void OnLoaded() override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;

  const yvo::Array<GJumpingRowEntry>& getJumpers() const { return jumpers_; }
  GJumpingRowEntry& getJumper(uint32_t index) { return jumpers_[index]; }

  yvo::Vector2d velocityYRange{-100.0f, -150.0f};
  yvo::Vector2d accelYRange{10.0f, 10.0f};
  yvo::Vector2d jumpTimeRange{5000.0f, 1000.0f};
  yvo::Vector2d actionTimeRange{10000.0f, 20000.0f};

 private:
  yvo::Array<GJumpingRowEntry> jumpers_;
};

}  // namespace plimova
