#pragma once

#include <cstdint>

#include "game/app/GBaseSceneNode.h"

namespace yvo {
class SpriteNode;
class TextNode;
}  // namespace yvo

namespace plimova {

// The pop-up over a level for an award just won: its picture and its text.
class GAwardUnlockedScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1121)

 public:
  GAwardUnlockedScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                      yvo::ISceneManager* sceneManager = nullptr);
  ~GAwardUnlockedScene() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) override;
  bool OnUpdate(uint32_t elapsed) override;

  // Shows the award of record index 0 to 16; other indices change nothing.
  void setAward(int32_t index);

  yvo::SpriteNode* getAwardPlace() const { return awardPlace_; }
  yvo::TextNode* getAwardDesc() const { return awardDesc_; }

 private:
  yvo::SpriteNode* awardPlace_ = nullptr;
  yvo::TextNode* awardDesc_ = nullptr;
  // The award picture's state, started again once the pop-up is on screen.
  int32_t awardState_ = -1;
};

}  // namespace plimova
