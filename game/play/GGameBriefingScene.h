#pragma once

#include "game/app/GBaseSceneNode.h"

namespace yvo {
class TextNode;
}

namespace plimova {

// The card shown when a level starts: the level's act and number, its story and the money
// goals of its three medals. Filled once, when it is first shown; closed by its back control.
class GGameBriefingScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1116)

 public:
  GGameBriefingScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                     yvo::ISceneManager* sceneManager = nullptr);
  ~GGameBriefingScene() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;
  bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;

  // Writes the title, the story key and the three goals for the active player's level.
  void fillTexts();

  yvo::TextNode* getTitleText() const { return titleText_; }
  yvo::TextNode* getDescText() const { return descText_; }
  yvo::TextNode* getBronzeMoneyText() const { return bronzeMoneyText_; }
  yvo::TextNode* getSilverMoneyText() const { return silverMoneyText_; }
  yvo::TextNode* getGoldMoneyText() const { return goldMoneyText_; }

 private:
  yvo::TextNode* titleText_ = nullptr;
  yvo::TextNode* descText_ = nullptr;
  yvo::TextNode* bronzeMoneyText_ = nullptr;
  yvo::TextNode* silverMoneyText_ = nullptr;
  yvo::TextNode* goldMoneyText_ = nullptr;
};

}  // namespace plimova
