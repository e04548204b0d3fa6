/*
 * Runs the find-the-ball game on top of GMiniGameScene. OnLoaded gathers the ball buttons once the
 * layout exists. start then picks one of them at random as the correct ball and gives it the
 * picture in the client's colour, while the rest get the level's plain images. Each finished click
 * either hides a wrong ball or, on the correct one, leaves the game. The per-level table comes
 * from MiniGameConfiguration and is looked up by the start parameters' level index.
 */
#include "game/minigames/GMiniGameBallScene.h"

#include "engine/device/content/CContentManager.h"
#include "engine/foundation/CRandom.h"
#include "engine/scene/CEventNode.h"
#include "engine/widgets/ButtonNode.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/level/GClientNode.h"
#include "game/level/GameNames.h"
#include "game/minigames/MiniGameNodes.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

GMiniGameBallScene::GMiniGameBallScene(const yvo::NodeCreationContext& context,
                                       yvo::BaseNode* parent, yvo::ISceneManager* sceneManager)
    : GMiniGameScene(context, parent, sceneManager) {}

yvo::BaseNode* GMiniGameBallScene::create(const yvo::NodeCreationContext& context) {
  return new GMiniGameBallScene(context);
}

const yvo::WString& GMiniGameBallScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GMiniGameBallScene");
  return *name;
}

const yvo::Array<GMiniGameBallLevelConfig>& GMiniGameBallScene::configuration() {
  return MiniGameConfiguration::ball();
}

void GMiniGameBallScene::loadConfiguration() {
  MiniGameConfiguration::loadBall();
}

yvo::BaseNode* GMiniGameBallScene::clone(yvo::BaseNode* parent,
                                         yvo::ISceneManager* sceneManager) const {
  return cloneAs<GMiniGameBallScene>(parent, sceneManager);
}

const yvo::WString& GMiniGameBallScene::getClassName() const {
  return className();
}

const yvo::WString& GMiniGameBallScene::getTypeName() const {
  return className();
}

void GMiniGameBallScene::OnLoaded() {
  // Cleared first so a second load does not append the same buttons again. Only ButtonNode
  // children count, kept in child order, and a missing "Balls" node leaves the list empty.
  balls_.clear();
  yvo::BaseNode* ballsNode = findDirectChild(findDirectChild(this, "Scene"), "Balls");
  if (!ballsNode) return;
  for (uint32_t i = 0; i < ballsNode->getChildCount(); ++i) {
    yvo::BaseNode* child = ballsNode->getChild(i);
    if (child->isKindOf(yvo::ButtonNode::kTypeId)) balls_.append(child);
  }
}

void GMiniGameBallScene::start(const GMiniGameStartParams& params) {
  GMiniGameScene::start(params);
  const GMiniGameBallLevelConfig* record = miniGameRecordAt(configuration(), params.levelIndex);
  if (!record) return;
  // Without a client the colour index is 0, the neutral picture.
  const int32_t color = client_ ? client_->getColor() : 0;
  // The correct picture's path is the record's prefix followed by the colour's name and ".png", so
  // each client colour needs its own file.
  yvo::String correctPath(record->correctImagePngPrefixPath);
  correctPath.append(clientColorName(color));
  correctPath.append(".png");
  const uint32_t nameCount = record->imageFilenames.size();
  // With no balls or no plain images nothing is dealt, and correctBall_ keeps whatever value it
  // had before.
  if (balls_.size() == 0 || nameCount == 0) return;
  // Example: with five balls, a draw of 12 makes ball 2 the correct one.
  const uint32_t correct = sharedRandom().nextUInt() % balls_.size();
  correctBall_ = balls_[correct];
  for (uint32_t i = 0; i < balls_.size(); ++i) {
    // Wrong balls cycle through the names by their own index, and the correct ball's slot still
    // counts: with two names, balls 0 to 3 would take names 0, 1, 0, 1.
    setBallImage(balls_[i], i == correct ? correctPath : record->imageFilenames[i % nameCount]);
  }
}

void GMiniGameBallScene::setBallImage(yvo::BaseNode* ball, const yvo::String& path) {
  auto* image = yvo::kind_cast<yvo::SpriteNode>(findDirectChild(ball, "Image"));
  if (!image) return;
  // Content is loaded through the ball's own creation context; without a content manager the
  // sprite is cleared.
  yvo::CContentManager* content = ball->getCreationContext().contentManager;
  yvo::IContent* loaded =
      content ? content->loadAtlasTexture(yvo::WString(path.c_str()), true) : nullptr;
  yvo::CAtlasTexture* texture = nullptr;
  // Only content of the atlas texture type is shown; anything else that loads is treated like a
  // failed load.
  if (loaded && loaded->getTypeCode() == yvo::CAtlasTexture::kContentType) {
    texture = static_cast<yvo::CAtlasTexture*>(loaded);
  }
  image->setAtlasTexture(texture);
  // The reference returned by the load is given back once the sprite has been set.
  if (loaded) loaded->release();
}

bool GMiniGameBallScene::OnTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  const bool handled = GMiniGameScene::OnTransitionBegin(event);
  return handled || event->toScene == this;
}

bool GMiniGameBallScene::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  // The base class gets the first chance at the click.
  if (GMiniGameScene::OnClickFinishedNotify(event)) return true;
  yvo::BaseNode* node = event->node;
  if (!node) return false;
  if (node == correctBall_) {
    leaveGame();
    return true;
  }
  for (uint32_t i = 0; i < balls_.size(); ++i) {
    if (balls_[i] == node) {
      // A wrong ball is hidden and the click counts as handled; clicks on any other node fall
      // through with false.
      node->setVisible(false);
      return true;
    }
  }
  return false;
}

}  // namespace plimova
