#pragma once

#include <cstdint>

#include "game/app/GBaseSceneNode.h"

namespace yvo {
class TextNode;
}

namespace plimova {

// The list of the game's awards, opened from the main menu: each award off, newly won (played
// once) or won, and a hint bubble that explains the hovered award.
class GAwardsScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1119)

 public:
  static constexpr int32_t kAwardCount = 17;

  GAwardsScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
               yvo::ISceneManager* sceneManager = nullptr);
  ~GAwardsScene() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  bool OnKeyUp(yvo::CEventInputKeyUp* event) override;
  bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;
  bool OnHoverInNotify(yvo::CEventNodeHoverInNotify* event) override;
  bool OnHoverOutNotify(yvo::CEventNodeHoverOutNotify* event) override;

  // Puts every award node in the state of its view state; newly won awards become seen and
  // the record is saved once when any did.
  void refreshAwards();

  yvo::BaseNode* getHintNode() const { return hintNode_; }
  yvo::TextNode* getHintText() const { return hintText_; }
  yvo::BaseNode* getAchievementsNode() const { return achievementsNode_; }

 private:
  void leave();

  yvo::BaseNode* hintNode_ = nullptr;
  yvo::TextNode* hintText_ = nullptr;
  yvo::BaseNode* achievementsNode_ = nullptr;
};

}  // namespace plimova
