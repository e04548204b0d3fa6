#pragma once

#include "engine/scene/BaseNode.h"

namespace plimova {

// A wrapper that stays still and leaves the tree when its state "SelfDestruct" has completed,
// that is when every child has finished that state.
class GSelfDestructNode : public yvo::BaseNode {
  YVO_TYPE(BaseNode, 1160)

 public:
  GSelfDestructNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                    yvo::ISceneManager* sceneManager = nullptr);

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  bool OnStateComplete(yvo::CEventNodeStateComplete* event) override;
};

}  // namespace plimova
