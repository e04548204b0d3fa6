#pragma once

#include <cstdint>

#include "engine/widgets/BaseProgressBarNode.h"

namespace yvo {
class CAtlasTexture;
class SpriteNode;
}  // namespace yvo

namespace plimova {

// A bar drawn with two pictures of one size cut at the value: the second picture up to the
// value, the first beyond it, side by side (a bar no higher than wide) or stacked (the second
// filling from the bottom). The two sprites are the bar's own: never saved, never cloned.
class GTwoSpritesProgressBarNode : public yvo::BaseProgressBarNode {
  YVO_TYPE(BaseProgressBarNode, 1126)

 public:
  GTwoSpritesProgressBarNode(const yvo::NodeCreationContext& context,
                             yvo::BaseNode* parent = nullptr,
                             yvo::ISceneManager* sceneManager = nullptr);
  ~GTwoSpritesProgressBarNode() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  const yvo::PropertyTable& getPropertyTable() const override;
  static const yvo::PropertyTable& propertyTable();
  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  void onValueChanged() override;

  void getProperties(yvo::CPropertyBag& bag) const override;
  void setProperties(const yvo::CPropertyBag& bag) override;

  // Each lays the bar out anew; null clears.
  void setAtlasTexture1(yvo::CAtlasTexture* texture);
  void setAtlasTexture2(yvo::CAtlasTexture* texture);
  yvo::CAtlasTexture* getAtlasTexture1() const;
  yvo::CAtlasTexture* getAtlasTexture2() const;

  yvo::SpriteNode* getFirstSprite() const { return firstSprite_; }
  yvo::SpriteNode* getSecondSprite() const { return secondSprite_; }

 private:
  yvo::SpriteNode* firstSprite_ = nullptr;
  yvo::SpriteNode* secondSprite_ = nullptr;
};

}  // namespace plimova
