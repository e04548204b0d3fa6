#pragma once

#include "game/level/GLocationNode.h"

namespace plimova {

struct ProvidedResource;

// A location that is a machine rather than a place where a client is served by hand: the
// common base of the converter, the recycle bin, the drinks and the sandwich machines.
class GDeviceNode : public GLocationNode {
  YVO_TYPE(GLocationNode, 1152)

 public:
  GDeviceNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
              yvo::ISceneManager* sceneManager = nullptr);
  ~GDeviceNode() override;

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using GLocationNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;

  // Finds "Pointers" among the direct children, as every game object does.
  void OnLoaded() override;
  // The location's template binding, only once the machine belongs to a scene manager.
  void loadTemplate() override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;

 protected:
  // The resource's record in the level's object configurations, or null.
  ResourceConfig* findResource(int32_t name) const;
  // The record of the first resource the machine's configuration provides, or null.
  ResourceConfig* getBaseResource() const;
  // A product that is still to be made: the provided resource's amounts under the product's
  // name, with nothing made yet.
  static LocationStockEntry emptyProduct(const ProvidedResource& provided, int32_t product);
};

}  // namespace plimova
