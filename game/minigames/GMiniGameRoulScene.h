#pragma once

#include <cstdint>

#include "engine/foundation/Array.h"
#include "game/level/MiniGameConfiguration.h"
#include "game/minigames/GMiniGameScene.h"

namespace yvo {
class TextNode;
}

namespace plimova {

class GEllipseSectorNode;

// The reaction game: a disc of a blue, a green and a red sector starts at a random angle and
// a needle spins over it; the player's click stops the needle and wins when it stopped
// strictly inside the green sector. Half a second after the stop the game leaves.
class GMiniGameRoulScene : public GMiniGameScene {
  YVO_TYPE(GMiniGameScene, 1145)

 public:
  static constexpr int32_t kCountdown = 500;

  GMiniGameRoulScene(const yvo::NodeCreationContext& context, yvo::BaseNode* parent = nullptr,
                     yvo::ISceneManager* sceneManager = nullptr);

  static yvo::BaseNode* create(const yvo::NodeCreationContext& context);
  static const yvo::WString& className();

  // Rebuilds the table from "levels/minigames/roul/MiniGameConfiguration.xml".
  static void loadConfiguration();
  static const yvo::Array<GMiniGameRoulLevelConfig>& configuration();

  yvo::BaseNode* clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const override;
  using yvo::BaseNode::clone;
  const yvo::WString& getClassName() const override;
  const yvo::WString& getTypeName() const override;
  void OnLoaded() override;

  void start(const GMiniGameStartParams& params) override;
  bool OnTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) override;
  bool OnMouseDown(yvo::CEventInputMouseLeftDown* event) override;
  bool OnUpdate(uint32_t elapsed) override;

  int32_t getNeedleAngle() const { return needleAngle_; }
  void setNeedleAngle(int32_t degrees) { needleAngle_ = degrees; }
  int32_t getStartAngle() const { return startAngle_; }
  int32_t getWinFrom() const { return winFrom_; }
  int32_t getWinTo() const { return winTo_; }
  int32_t getAngle1() const { return angle1_; }
  int32_t getAngle2() const { return angle2_; }
  int32_t getSpeed() const { return speed_; }
  bool isSpinning() const { return spinning_; }
  int32_t getCountdown() const { return countdown_; }

 private:
  yvo::BaseNode* needleNode_ = nullptr;
  GEllipseSectorNode* sectors_[3] = {};
  yvo::TextNode* infoText_ = nullptr;
  int32_t needleAngle_ = 0;
  int32_t startAngle_ = 0;
  int32_t winFrom_ = 0;
  int32_t winTo_ = 0;
  int32_t angle1_ = 0;
  int32_t angle2_ = 0;
  int32_t speed_ = 0;
  bool spinning_ = true;
  int32_t countdown_ = kCountdown;
};

}  // namespace plimova
