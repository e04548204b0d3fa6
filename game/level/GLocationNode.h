#pragma once

#include "game/level/GObjectNode.h"

namespace plimova {

// A place of the club that clients and workers go to: dance pads, massage tables, machines.
// So far only its kind, which the level uses to collect its locations, stamp their
// footprints into the walk grid and pick one in the walk-grid editor.
class GLocationNode : public GObjectNode {
  YVO_TYPE(GObjectNode, 1151)

 public:
  GLocationNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                yvo::ISceneManager* sceneManager = nullptr);
  ~GLocationNode() override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using GObjectNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
};

}  // namespace plimova
