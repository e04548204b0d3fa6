#pragma once

#include <cstdint>

#include "game/app/GBaseSceneNode.h"

namespace yvo {
class SpriteNode;
}

namespace plimova {

// The first scene: sets up the title and the number format from the dictionary, shows the
// start-up logos one after another, cross-fading between two sprites (a click cuts a
// skippable logo short), and then opens the intro over itself.
class GLogosScene : public GBaseSceneNode {
  YVO_TYPE(GBaseSceneNode, 1101)

 public:
  // How long the last logo fades out before the intro opens.
  static constexpr int32_t kFinalFadeMs = 1000;

  GLogosScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
              yvo::ISceneManager* sceneManager = nullptr);
  ~GLogosScene() override;

  static const yvo::WString& className();
  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;
  void copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) override;
  bool OnSceneTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnSceneTransitionEnd(yvo::CEventNodeSceneTransitionEnd* event) override;

  // Left presses go to skipLogo and never reach the children.
  bool sendToChildren(int32_t mode, yvo::CEvent* event) override;
  // Ends the current logo now when it is skippable; always true.
  virtual bool skipLogo(yvo::CEvent* event);

  bool OnUpdate(uint32_t elapsed) override;

  // The next logo, or the final fade when the list has run out (false then).
  bool showNextLogo();
  // Achievements, dictionary, window title and thousands delimiter.
  void setupTexts();

  bool isSkippable() const { return skippable_; }
  int32_t getRemaining() const { return remaining_; }
  bool isFinished() const { return finished_; }
  yvo::SpriteNode* getLogo1() const { return logo1_; }
  yvo::SpriteNode* getLogo2() const { return logo2_; }

 private:
  bool skippable_ = false;
  int32_t remaining_ = 0;
  yvo::SpriteNode* logo1_ = nullptr;
  yvo::SpriteNode* logo2_ = nullptr;
  bool finished_ = false;
  // The intro is tried at every update until it loads; its failure is logged once.
  bool introFailureLogged_ = false;
};

}  // namespace plimova
