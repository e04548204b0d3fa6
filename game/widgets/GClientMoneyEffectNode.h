#pragma once

#include "engine/scene/BaseNode.h"
#include "game/widgets/GSplineMovableNode.h"

namespace plimova {

// Money a client pays, flying up to the money display: the first time it is drawn in a shown
// scene it flies for 2 s from its parent's origin to (370, 30) in the coordinates of its
// grandparent's parent, swinging out sideways on the way, turned along its path.
class GClientMoneyEffectNode : public GSplineMovableNode {
  YVO_TYPE(GSplineMovableNode, 1165)

 public:
  GClientMoneyEffectNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                         yvo::ISceneManager* sceneManager = nullptr);

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void collectRenderables(yvo::RenderList& list) override;
};

}  // namespace plimova
