#pragma once

#include "engine/scene/BaseNode.h"

namespace yvo {
class TextNode;
}

namespace plimova {

// A hint panel of a scene file: a title, a body text and up to three arrows. It hides itself
// once loaded; its owner or the scene's states fill and show it.
class GHintNode : public yvo::BaseNode {
  YVO_TYPE(BaseNode, 1128)

 public:
  GHintNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
            yvo::ISceneManager* sceneManager = nullptr);
  ~GHintNode() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;

  yvo::TextNode* getTitleText() const { return titleText_; }
  yvo::TextNode* getBodyText() const { return bodyText_; }
  yvo::BaseNode* getArrow() const { return arrow_; }
  yvo::BaseNode* getArrowLeft() const { return arrowLeft_; }
  yvo::BaseNode* getArrowRight() const { return arrowRight_; }

 private:
  yvo::TextNode* titleText_ = nullptr;
  yvo::TextNode* bodyText_ = nullptr;
  yvo::BaseNode* arrow_ = nullptr;
  yvo::BaseNode* arrowLeft_ = nullptr;
  yvo::BaseNode* arrowRight_ = nullptr;
};

}  // namespace plimova
