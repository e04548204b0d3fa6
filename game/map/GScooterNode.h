#pragma once

#include <cstdint>

#include "engine/foundation/ITimedCallback.h"
#include "game/map/GPathMovableNode.h"

namespace plimova {

// A scooter of the map's sea: a random colour state, the cue "MapSkuter" while it rides, and
// tilt states "-2" to "2" by its heading (mirrored for "MapScooter1"). After each step it takes
// its parent's position off its own, as its path is drawn for. Its speed is drawn at
// construction.
class GScooterNode : public GPathMovableNode, public yvo::ITimedCallback {
  YVO_TYPE(GPathMovableNode, 1133)

 public:
  static constexpr uint32_t kUpdatePeriod = 10;

  GScooterNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
               yvo::ISceneManager* sceneManager = nullptr);
  ~GScooterNode() override;

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  void setDirection(const yvo::Vector2d& direction) override;
  bool OnUpdate(uint32_t elapsed) override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void collectRenderables(yvo::RenderList& list) override;
};

}  // namespace plimova
