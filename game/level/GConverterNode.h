#pragma once

#include "game/level/GDeviceNode.h"

namespace plimova {

// A machine that turns an item a worker brings into another item. Its stock holds at most
// the one product being made; the location's recharge cycle makes it.
class GConverterNode : public GDeviceNode {
  YVO_TYPE(GDeviceNode, 1157)

 public:
  GConverterNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                 yvo::ISceneManager* sceneManager = nullptr);
  ~GConverterNode() override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using GDeviceNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;

  // Every day starts empty, waiting for an item.
  void setLevelScene(GGameLevelScene* scene) override;
  // Also while it holds nothing.
  bool needsRecharge() const override;
  // Only a worker who brought the item starts the making: the machine never remakes a taken
  // product on its own.
  bool startStaffRecharge(GStaffNode* worker) override;
  // An item some provided resource converts from; refused while a product is ready.
  bool acceptsItem(int32_t item) const override;
  // The first provided resource converting from the item becomes the only product, with
  // nothing made yet; false, and nothing held, when none does.
  bool takeItem(GStaffNode* worker, ResourceConfig* item) override;
  // "Recharging" and "RechargeEnded" followed by the product's name.
  void playRechargingAnimation() override;
  void playRechargedAnimation() override;

 private:
  void playProductState(const char* prefix);
};

}  // namespace plimova
