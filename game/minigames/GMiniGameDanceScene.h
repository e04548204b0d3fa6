#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "game/level/MiniGameConfiguration.h"
#include "game/minigames/GMiniGameScene.h"

namespace yvo {
class SpriteNode;
}

namespace plimova {

// The timing game: a strip of blocks and gaps scrolls right to left under a fixed line and
// the player has one click to hit a block. A copy of the client dances on a hit and reacts
// sadly on a miss; half a second after that animation the game leaves. Without a click it
// leaves once the strip has run out.
class GMiniGameDanceScene : public GMiniGameScene {
  YVO_TYPE(GMiniGameScene, 1144)

 public:
  static constexpr int32_t kCountdown = 500;
  static constexpr float kDefaultSpeed = 250.0f;
  static constexpr float kDefaultWidth = 100.0f;

  GMiniGameDanceScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                      yvo::ISceneManager* sceneManager = nullptr);

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  // Rebuilds the table from "levels/minigames/dance/MiniGameConfiguration.xml".
  static void loadConfiguration();
  static const yvo::Array<GMiniGameDanceLevelConfig>& configuration();

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;
  bool OnStateComplete(yvo::CEventNodeStateComplete* event) override;

  void start(const GMiniGameStartParams& params) override;
  bool OnTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnMouseDown(yvo::CEventInputMouseLeftDown* event) override;
  bool OnUpdate(uint32_t elapsed) override;

  const yvo::Array<yvo::SpriteNode*>& getPieces() const { return pieces_; }
  const yvo::Array<float>& getWidthQueue() const { return widthQueue_; }
  GClientNode* getClientCopy() const { return clientCopy_; }
  float getSpeed() const { return speed_; }
  float getScrolled() const { return scrolled_; }
  int32_t getClickCount() const { return clickCount_; }
  int32_t getCountdown() const { return countdown_; }

 protected:
  // Lays one piece at offset past the strip's right end from the front width; gives the
  // length asked for that it could not cover.
  virtual float spawnSegment(float offset, float length);

 private:
  yvo::Array<yvo::SpriteNode*> pieces_;
  yvo::BaseNode* blocksNode_ = nullptr;
  yvo::BaseNode* line_ = nullptr;
  yvo::BaseNode* clientHolder_ = nullptr;
  GClientNode* clientCopy_ = nullptr;
  yvo::Array<float> widthQueue_;
  float speed_ = 0.0f;
  float scrolled_ = 0.0f;
  bool nextIsBlock_ = true;
  int32_t clickCount_ = 0;
  int32_t countdown_ = -1;
};

}  // namespace plimova
