#pragma once

#include <cstdint>

#include "game/level/GDeviceNode.h"

namespace plimova {

// The recycle bin: takes any item away for the item's money penalty. Ready all day.
class GRecycleNode : public GDeviceNode {
  YVO_TYPE(GDeviceNode, 1157)

 public:
  GRecycleNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
               yvo::ISceneManager* sceneManager = nullptr);
  ~GRecycleNode() override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using GDeviceNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;

  void setLevelScene(GGameLevelScene* scene) override;
  // Every item; -1 is an empty hand.
  bool acceptsItem(int32_t item) const override;
  // Books the item's penalty in the recycle slot, shows the next of three fill states and
  // plays "Trash".
  bool takeItem(GStaffNode* worker, ResourceConfig* item) override;

  // Kept from day to day.
  int32_t getThrownCount() const { return thrownCount_; }

 private:
  int32_t thrownCount_ = 0;
};

}  // namespace plimova
