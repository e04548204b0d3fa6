#pragma once

#include <cstdint>

#include "engine/foundation/ITimedCallback.h"
#include "game/map/GPathMovableNode.h"

namespace plimova {

// The map's airplane: numbered states "1" to "8" for its first segments ("8" for every later
// one) and the cue "MapPlain" while it flies; it leaves the tree when its path ends. Its speed
// is drawn at construction.
class GPlaneNode : public GPathMovableNode, public yvo::ITimedCallback {
  YVO_TYPE(GPathMovableNode, 1134)

 public:
  static constexpr uint32_t kUpdatePeriod = 10;

  GPlaneNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
             yvo::ISceneManager* sceneManager = nullptr);
  ~GPlaneNode() override;

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  void setDirection(const yvo::Vector2d& direction) override;
  bool OnUpdate(uint32_t elapsed) override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void collectRenderables(yvo::RenderList& list) override;
  int32_t getSegmentCounter() const { return segmentCounter_; }

 private:
  int32_t segmentCounter_ = 0;
};

}  // namespace plimova
