/*
 * Runs the roulette game on top of GMiniGameScene. start draws a random start angle and needle
 * angle and sizes three sectors from the level's two angles; the middle sector is the winning
 * range. OnUpdate turns the needle while spinning_ is set. The click stops the needle and sets
 * won_ and the text by whether the needle lies inside that range. After the stop, OnUpdate counts
 * countdown_ down and leaves once it drops below zero.
 */
#include "game/minigames/GMiniGameRoulScene.h"

#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/CEventNode.h"
#include "engine/widgets/TextNode.h"
#include "game/minigames/MiniGameNodes.h"
#include "game/widgets/EffectNodeSupport.h"
#include "game/widgets/GEllipseSectorNode.h"

namespace plimova {

namespace {

// One over 2 to the 32nd; multiplying a draw by it gives that draw's share of the 32-bit range.
constexpr float kTwisterScale = 1.0f / 4294967296.0f;

// A twister draw as a share of a full turn, in degrees from 0 up to 360.
float twisterTurn() {
  return static_cast<float>(sharedRandom().nextTwister()) * kTwisterScale * 360.0f;
}

}  // namespace

GMiniGameRoulScene::GMiniGameRoulScene(const yvo::NodeCreationContext& context,
                                       yvo::BaseNode* parent, yvo::ISceneManager* sceneManager)
    : GMiniGameScene(context, parent, sceneManager) {}

yvo::BaseNode* GMiniGameRoulScene::create(const yvo::NodeCreationContext& context) {
  return new GMiniGameRoulScene(context);
}

const yvo::WString& GMiniGameRoulScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GMiniGameRoulScene");
  return *name;
}

const yvo::Array<GMiniGameRoulLevelConfig>& GMiniGameRoulScene::configuration() {
  return MiniGameConfiguration::roul();
}

void GMiniGameRoulScene::loadConfiguration() {
  MiniGameConfiguration::loadRoul();
}

yvo::BaseNode* GMiniGameRoulScene::clone(yvo::BaseNode* parent,
                                         yvo::ISceneManager* sceneManager) const {
  return cloneAs<GMiniGameRoulScene>(parent, sceneManager);
}

const yvo::WString& GMiniGameRoulScene::getClassName() const {
  return className();
}

const yvo::WString& GMiniGameRoulScene::getTypeName() const {
  return className();
}

void GMiniGameRoulScene::OnLoaded() {
  yvo::BaseNode* scene = findDirectChild(this, "Scene");
  needleNode_ = findDirectChild(scene, "Fg");
  infoText_ = yvo::kind_cast<yvo::TextNode>(findDirectChild(scene, "InfoText"));
  yvo::BaseNode* sectorNode = findDirectChild(scene, "sectorNode");
  const char* const names[3] = {"c1", "c2", "c3"};
  for (int32_t i = 0; i < 3; ++i) {
    sectors_[i] = yvo::kind_cast<GEllipseSectorNode>(findDirectChild(sectorNode, names[i]));
  }
}

void GMiniGameRoulScene::start(const GMiniGameStartParams& params) {
  // Both angles are drawn before the base start runs, and the needle starts up to a full turn past
  // the start angle.
  startAngle_ = yvo::saturateToInt(twisterTurn());
  needleAngle_ = yvo::saturateToInt(twisterTurn() + static_cast<float>(startAngle_));
  GMiniGameScene::start(params);
  const GMiniGameRoulLevelConfig* record = miniGameRecordAt(configuration(), params.levelIndex);
  // Without a record, the winning range runs from 20 to 40 degrees past the start and the speed is
  // 10.
  angle1_ = record ? record->angle1 : 20;
  angle2_ = record ? record->angle2 : 40;
  speed_ = record ? record->speed : 10;
  // Angles from the file may sit at the int range's ends: sums are held to it.
  const int32_t bounds[4] = {startAngle_, addMilliseconds(startAngle_, angle1_),
                             addMilliseconds(startAngle_, angle2_), startAngle_ + 360};
  const uint32_t tints[3] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
  for (int32_t i = 0; i < 3; ++i) {
    if (!sectors_[i]) continue;
    // Sector i spans bounds i to i+1, so the three sectors together tile one full turn from the
    // start angle.
    sectors_[i]->setAngle1(bounds[i]);
    sectors_[i]->setAngle2(bounds[i + 1]);
    // Each sector gets its own fixed tint, and its colour is then marked dirty so the change
    // shows.
    sectors_[i]->setTintColor(yvo::Color(tints[i]));
    sectors_[i]->markColorDirty();
  }
  // Example: a start of 100 with angles 20 and 40 makes the needle win only strictly between 120
  // and 140.
  winFrom_ = bounds[1];
  winTo_ = bounds[2];
  spinning_ = true;
  countdown_ = kCountdown;
}

bool GMiniGameRoulScene::OnTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  const bool handled = GMiniGameScene::OnTransitionBegin(event);
  return handled || event->toScene == this;
}

bool GMiniGameRoulScene::OnUpdate(uint32_t elapsed) {
  GMiniGameScene::OnUpdate(elapsed);
  if (spinning_) {
    // The needle turns speed times 0.03 degrees per millisecond: speed 10 over 16 ms adds 4.8
    // before saturateToInt turns the sum back into an int.
    const float turn = static_cast<float>(speed_) * static_cast<float>(elapsed) * 0.03f;
    needleAngle_ = yvo::saturateToInt(turn + static_cast<float>(needleAngle_));
    if (needleNode_) {
      needleNode_->setRotation(
          yvo::Vector3d(0.0f, 0.0f, static_cast<float>(needleAngle_) + 225.0f));
      needleNode_->markTransformDirty();
    }
    // Once the needle is past one full turn from the start, it wraps back to the start angle.
    if (needleAngle_ > startAngle_ + 360) needleAngle_ = startAngle_;
  } else {
    // After the stop, the countdown falls by the elapsed time, held to the int range, and the game
    // leaves once it goes below zero.
    countdown_ = addMilliseconds(countdown_, -static_cast<int64_t>(elapsed));
    if (countdown_ < 0) leaveGame();
  }
  return true;
}

bool GMiniGameRoulScene::OnMouseDown(yvo::CEventInputMouseLeftDown*) {
  // Both ends are excluded, so a needle sitting on a sector boundary loses.
  const bool inside = winFrom_ < needleAngle_ && needleAngle_ < winTo_;
  won_ = inside ? 1 : 0;
  if (infoText_) infoText_->setText(inside ? u"YOU WIN!" : u"YOU LOSER!");
  spinning_ = false;
  // Returns false so the click is not reported as handled.
  return false;
}

}  // namespace plimova
