/*
 * Runs the timing game on top of GMiniGameScene. start fills a queue of alternating block and gap
 * widths from the level record and clones the client into "Client". OnUpdate scrolls the pieces
 * left, drops those that pass the left edge, and calls spawnSegment to lay more past the right
 * edge from the front of that queue. OnMouseDown takes the single click and picks the copy's
 * animation, and OnStateComplete starts the countdown when that animation ends. OnUpdate leaves
 * once the countdown expires, or once the queue and the pieces are both used up.
 */
#include "game/minigames/GMiniGameDanceScene.h"

#include "engine/device/content/CContentManager.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "engine/widgets/CAtlasTexture.h"
#include "engine/widgets/SpriteNode.h"
#include "game/level/GClientNode.h"
#include "game/minigames/MiniGameNodes.h"
#include "game/widgets/EffectNodeSupport.h"

namespace plimova {

namespace {

// Only block pieces get this picture and gaps stay untextured; OnMouseDown tells a block from a
// gap by that texture.
constexpr const char16_t* kBlockImage = u"levels/minigames/dance/block_c.png";

}  // namespace

GMiniGameDanceScene::GMiniGameDanceScene(const yvo::NodeCreationContext& context,
                                         yvo::BaseNode* parent, yvo::ISceneManager* sceneManager)
    : GMiniGameScene(context, parent, sceneManager) {}

yvo::BaseNode* GMiniGameDanceScene::create(const yvo::NodeCreationContext& context) {
  return new GMiniGameDanceScene(context);
}

const yvo::WString& GMiniGameDanceScene::className() {
  static const yvo::WString* name = new yvo::WString(u"GMiniGameDanceScene");
  return *name;
}

const yvo::Array<GMiniGameDanceLevelConfig>& GMiniGameDanceScene::configuration() {
  return MiniGameConfiguration::dance();
}

void GMiniGameDanceScene::loadConfiguration() {
  MiniGameConfiguration::loadDance();
}

yvo::BaseNode* GMiniGameDanceScene::clone(yvo::BaseNode* parent,
                                          yvo::ISceneManager* sceneManager) const {
  return cloneAs<GMiniGameDanceScene>(parent, sceneManager);
}

const yvo::WString& GMiniGameDanceScene::getClassName() const {
  return className();
}

const yvo::WString& GMiniGameDanceScene::getTypeName() const {
  return className();
}

void GMiniGameDanceScene::OnLoaded() {
  yvo::BaseNode* scene = findDirectChild(this, "Scene");
  blocksNode_ = findDirectChild(scene, "Blocks");
  line_ = findDirectChild(scene, "Line");
  clientHolder_ = findDirectChild(scene, "Client");
  // The copy reports the end of its animation to its parent; from there it reaches us.
  if (clientHolder_) clientHolder_->addPostHandler(this);
}

void GMiniGameDanceScene::start(const GMiniGameStartParams& params) {
  GMiniGameScene::start(params);
  const GMiniGameDanceLevelConfig* record = miniGameRecordAt(configuration(), params.levelIndex);
  if (record) {
    // The queue alternates block and gap widths and starts with a block, since nextIsBlock_ starts
    // true.
    widthQueue_ = record->blockWidths;
    speed_ = record->speed;
  } else {
    // Without a record the strip is a single block of kDefaultWidth, scrolled at kDefaultSpeed.
    speed_ = kDefaultSpeed;
    widthQueue_.append(kDefaultWidth);
  }
  yvo::ISceneManager* manager = getSceneManager();
  yvo::TemplateCollectionNode* templates = manager ? manager->getTemplateCollection() : nullptr;
  // If any of these is missing, clientCopy_ stays null, and then the first click leaves the game
  // at once.
  if (!client_ || !templates || !clientHolder_) return;
  // The template is found by the client's name and must be a GClientNode.
  yvo::BaseNode* found = templates->findTemplate(client_->getName());
  if (!found || !found->isKindOf(GClientNode::kTypeId)) return;
  clientCopy_ = static_cast<GClientNode*>(found->clone(clientHolder_, nullptr));
  if (!clientCopy_) return;
  clientCopy_->setVisible(true);
  clientCopy_->setColor(client_->getColor());
  clientCopy_->playIdleAnimation();
}

float GMiniGameDanceScene::spawnSegment(float offset, float length) {
  if (widthQueue_.size() == 0) return 0.0f;
  // A positive rest means the front width outlasts the asked length. Otherwise the front is used
  // up, and the sign-flipped rest is what is left to ask of the next width.
  const float rest = widthQueue_[0] - length;
  // The kind is read before the flip, so the piece laid now takes the kind of the width it came
  // from.
  const bool isBlock = nextIsBlock_;
  float pieceLength = length;
  float left = 0.0f;
  // Example: a front of 100 asked for 60 lays 60, leaves the front at 40 and returns 0. A front of
  // 100 asked for 120 lays 100, drops the front, flips block and gap and returns 20.
  if (rest > 0.0f) {
    widthQueue_[0] = rest;
  } else {
    pieceLength = widthQueue_[0];
    widthQueue_.erase(0);
    left = -rest;
    nextIsBlock_ = !nextIsBlock_;
  }
  // A zero-length piece is not laid, but the queue still advances.
  if (pieceLength > 0.0f && blocksNode_) {
    yvo::NodeCreationContext context;
    context.contentManager = getContext().contentManager;
    auto* piece = new yvo::SpriteNode(context, blocksNode_, getSceneManager());
    piece->release();
    pieces_.append(piece);
    // The piece sits offset past the strip's right edge and is sized pieceLength wide and 10 high.
    piece->setPosition(yvo::Vector3d(blocksNode_->getBounds().x + offset, 0.0f, 0.0f));
    piece->setBounds(yvo::Vector3d(pieceLength, 10.0f, 0.0f));
    piece->setImageStretchX(yvo::kImageStretchToNode);
    piece->setImageStretchY(yvo::kImageNodeTakesSize);
    yvo::CContentManager* content = getContext().contentManager;
    if (isBlock && content) {
      yvo::IContent* loaded = content->loadAtlasTexture(kBlockImage, true);
      if (loaded && loaded->getTypeCode() == yvo::CAtlasTexture::kContentType) {
        piece->setAtlasTexture(static_cast<yvo::CAtlasTexture*>(loaded));
      }
      if (loaded) loaded->release();
    }
  }
  return left;
}

bool GMiniGameDanceScene::OnUpdate(uint32_t elapsed) {
  GMiniGameScene::OnUpdate(elapsed);
  // speed_ is in units per second: a speed of 250 over 16 ms moves the pieces 4.
  const float step = speed_ * static_cast<float>(elapsed) * 0.001f;
  for (uint32_t i = 0; i < pieces_.size();) {
    yvo::SpriteNode* piece = pieces_[i];
    const yvo::Vector3d& position = piece->getPosition();
    const float x = position.x - step;
    // A piece whose left edge passes 0 is removed from the list and from blocksNode_. i is not
    // advanced, because the next piece has moved into slot i.
    if (x < 0.0f) {
      pieces_.erase(i);
      if (blocksNode_) blocksNode_->removeChild(piece);
      continue;
    }
    piece->setPosition(yvo::Vector3d(x, position.y, position.z));
    ++i;
  }
  scrolled_ += step;
  const float width = blocksNode_ ? blocksNode_->getBounds().x : 0.0f;
  float fill = scrolled_;
  // New pieces are laid on every update where the last piece's right edge is not past the strip
  // width. When it is past, they are laid only once scrolled_ has reached that edge.
  if (pieces_.size() > 0) {
    const yvo::SpriteNode* last = pieces_[pieces_.size() - 1];
    const float rightEdge = last->getPosition().x + last->getBounds().x;
    if (rightEdge > width) fill = rightEdge;
  }
  if (!(fill > scrolled_) && width > 0.0f) {
    float offset = 0.0f;
    float length = width;
    float left = 0.0f;
    // Each call asks for the length the previous call could not cover, until nothing is left or
    // the queue runs dry.
    do {
      left = spawnSegment(offset, length);
      offset += length;
      length = left;
    } while (left > 0.0f);
  }
  // With the strip fully used and scrolled off, the game ends even without a click.
  if (widthQueue_.size() == 0 && pieces_.size() == 0) leaveGame();
  // countdown_ stays -1 until OnStateComplete sets it. Example: 500 with 16 ms steps ends on the
  // 32nd update, which sets -1 so the leave happens only once.
  if (countdown_ > 0) {
    if (countdown_ > static_cast<int64_t>(elapsed)) {
      countdown_ -= static_cast<int32_t>(elapsed);
    } else {
      countdown_ = -1;
      leaveGame();
    }
  }
  return true;
}

bool GMiniGameDanceScene::OnMouseDown(yvo::CEventInputMouseLeftDown*) {
  // Only the first click counts; later ones are ignored.
  if (clickCount_ > 0) return false;
  ++clickCount_;
  won_ = 0;
  if (line_ && blocksNode_) {
    const float lineX = line_->getPosition().x;
    for (uint32_t i = 0; i < pieces_.size(); ++i) {
      const yvo::SpriteNode* piece = pieces_[i];
      // A piece's x is relative to blocksNode_, so the strip's own x is added before comparing
      // with the line's x.
      const float left = piece->getPosition().x + blocksNode_->getPosition().x;
      // A hit needs the line to fall within the piece's span and the piece to be a textured block.
      if (left <= lineX && lineX <= left + piece->getBounds().x && piece->getAtlasTexture()) {
        won_ = 1;
      }
    }
  }
  if (!clientCopy_) {
    leaveGame();
  } else if (won_ == 1) {
    clientCopy_->setState(yvo::NameRegistry::intern(yvo::String("Dance4")));
  } else {
    clientCopy_->playReaction(false, true);
  }
  // Returns false so the click is not reported as handled.
  return false;
}

bool GMiniGameDanceScene::OnStateComplete(yvo::CEventNodeStateComplete* event) {
  // Only after the click does the end of the copy's animation start the countdown; animation ends
  // before that go to the base class.
  if (clickCount_ >= 1 && event->node && event->node == clientCopy_) {
    countdown_ = kCountdown;
    return true;
  }
  return GMiniGameScene::OnStateComplete(event);
}

bool GMiniGameDanceScene::OnTransitionBegin(yvo::CEventNodeSceneTransitionBegin* event) {
  const bool handled = GMiniGameScene::OnTransitionBegin(event);
  // Also reports the transition as handled when it leads into this scene.
  return handled || event->toScene == this;
}

}  // namespace plimova
