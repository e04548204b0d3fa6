#include "game/level/GSuperPadNode.h"

#include "engine/device/core/CEventInput.h"
#include "engine/scene/CEventNode.h"
#include "engine/scene/MessageMap.h"
#include "engine/widgets/TextNode.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/LocationConfig.h"

// The pad as a location: its template parts, its clients and where they stand. The button game
// itself is in GSuperPadNodeGame.cpp.

namespace plimova {

using clientsupport::nameOf;

GSuperPadNode::GSuperPadNode(const yvo::NodeCreationContext& context, yvo::BaseNode* parent,
                             yvo::ISceneManager* sceneManager)
    : GLocationNode(context, parent, sceneManager) {}

GSuperPadNode::~GSuperPadNode() = default;

yvo::BaseNode* GSuperPadNode::clone(yvo::BaseNode* parent, yvo::ISceneManager* sceneManager) const {
  return cloneAs<GSuperPadNode>(parent, sceneManager);
}

const yvo::WString& GSuperPadNode::getClassName() const {
  static const yvo::WString* name = new yvo::WString(u"GSuperPadNode");
  return *name;
}

const yvo::WString& GSuperPadNode::getTypeName() const {
  return GSuperPadNode::getClassName();
}

// Events.

const yvo::MessageMap& GSuperPadNode::getMessageMap() {
  static const yvo::MessageMap* map = yvo::MessageMap::derive(
      GLocationNode::getMessageMap(),
      {
          YVO_MESSAGE_ENTRY(GSuperPadNode, yvo::CEventNodeClickFinishedNotify,
                            OnClickFinishedNotify),
          YVO_MESSAGE_ENTRY(GSuperPadNode, yvo::CEventNodeClicked, OnNodeClicked),
      });
  return *map;
}

bool GSuperPadNode::onEvent(yvo::CEvent* event) {
  return handleOwnEvent(getMessageMap(), event);
}

bool GSuperPadNode::sendToChildren(int32_t mode, yvo::CEvent* event) {
  if (ControlNode::sendToChildren(mode, event)) return true;
  // The same rule as the children's: no input while the pad is disabled or hidden.
  if ((!getEnabled() || !isVisible()) && event->isKindOf(yvo::CEventInput::kTypeId)) return false;
  if (!panel_ || !panel_->accepts(event)) return false;
  yvo::EventTargetGuard self(this);
  // Held, since a button's handler may rebuild the template and drop the panel.
  yvo::RefPointer<yvo::BaseNode> panel = yvo::RefPointer<yvo::BaseNode>::retain(panel_);
  return panel->handle(mode, event);
}

// Template parts.

void GSuperPadNode::clearParts() {
  panel_ = nullptr;
  buttons_.clear();
  timerBar_ = nullptr;
  answers_ = nullptr;
  answersText_ = nullptr;
  lights_ = nullptr;
  pads_ = nullptr;
}

void GSuperPadNode::bindParts() {
  yvo::ControlNode* root = getTemplateRoot();
  if (!root) return;
  panel_ = root->findChildByName(nameOf("Buttons"), 1);
  if (panel_) {
    for (uint32_t i = 0; i < panel_->getChildCount(); ++i) {
      if (auto* button = yvo::kind_cast<yvo::ControlNode>(panel_->getChild(i))) {
        buttons_.append(button);
      }
    }
    timerBar_ = panel_->findChildByName(nameOf("Progress"), 1);
  }
  answers_ = root->findChildByName(nameOf("Answers"), 1);
  answersText_ = yvo::kind_cast<yvo::TextNode>(root->findChildByName(nameOf("AnswersText"), 1));
  lights_ = root->findChildByName(nameOf("Lights"), 1);
  pads_ = root->findChildByName(nameOf("Pads"), 1);
}

void GSuperPadNode::loadTemplate() {
  clearParts();
  if (getSceneManager()) GLocationNode::loadTemplate();
  bindParts();
}

void GSuperPadNode::copyFrom(const yvo::BaseNode& source, yvo::ISceneManager* sceneManager) {
  // The copy replaces the template content the parts point into.
  clearParts();
  GLocationNode::copyFrom(source, sceneManager);
  bindParts();
}

// Clients.

bool GSuperPadNode::isMiniGamePlace() const {
  return true;
}

int32_t GSuperPadNode::addClient(GClientNode* client) {
  yvo::EventTargetGuard self(this);
  const uint32_t before = clients_.size();
  const int32_t index = GLocationNode::addClient(client);
  // A client already listed changes nothing, least of all a running game.
  if (clients_.size() == before) return index;
  if (panel_ && clients_.size() == 1) startGame(client);
  // Without a button left to play (no panel, no button, no click asked for, or a game already
  // over) nothing else would ever serve the newcomer.
  if (expected_.empty()) releaseList_.append(client);
  const yvo::Array<GClientNode*> atPad = clients_;
  for (GClientNode* c : atPad) c->moveToMountPoint();
  return index;
}

void GSuperPadNode::removeClient(GClientNode* client) {
  yvo::EventTargetGuard self(this);
  // Off the release list first: the client may be destroyed once it has left.
  dropFromReleaseList(client);
  GLocationNode::removeClient(client);
  const yvo::Array<GClientNode*> atPad = clients_;
  for (GClientNode* c : atPad) c->moveToMountPoint();
}

void GSuperPadNode::OnEmptied() {
  yvo::EventTargetGuard self(this);
  GLocationNode::OnEmptied();
  // The day's reset empties the pad without the clients leaving it, then destroys them.
  releaseList_.clear();
  finishFailed();
}

void GSuperPadNode::dropFromReleaseList(const GClientNode* client) {
  for (uint32_t i = releaseList_.size(); i-- > 0;) {
    if (releaseList_[i] == client) releaseList_.erase(i);
  }
}

bool GSuperPadNode::canAcceptClient(GClientNode*) const {
  return config_ != nullptr && static_cast<int32_t>(clients_.size()) < config_->maxServingClients;
}

float GSuperPadNode::getServiceQuality() const {
  // An order finished before any click (no panel, or no button asked for) is not scaled down.
  if (clicksMade_ <= 0) return 1.0f;
  return static_cast<float>(correctClicks_) / static_cast<float>(clicksMade_);
}

namespace {

// Two dancers share the pad: the first stands left of the point, the others right of it.
yvo::Vector2d spreadOnPad(yvo::Vector2d point, const yvo::Array<GClientNode*>& clients,
                          const GClientNode* client) {
  if (clients.size() > 1) {
    point.x += clients[0] == client ? -GSuperPadNode::kClientSpread : GSuperPadNode::kClientSpread;
  }
  return point;
}

}  // namespace

yvo::Vector2d GSuperPadNode::getClientMountPoint(const GClientNode* client) const {
  return spreadOnPad(GLocationNode::getClientMountPoint(client), clients_, client);
}

yvo::Vector2d GSuperPadNode::getActionClientMountPoint(const GClientNode* client) const {
  return spreadOnPad(GLocationNode::getActionClientMountPoint(client), clients_, client);
}

void GSuperPadNode::setLocationState(int32_t state) {
  yvo::EventTargetGuard self(this);
  GLocationNode::setLocationState(state);
  if (state == kLocationReady) {
    if (lights_) lights_->setState(nameOf("Idle"));
    if (pads_) pads_->setState(nameOf("Off"));
  } else if (state == kLocationInUse) {
    if (lights_) lights_->setState(nameOf("Action"));
    if (pads_) pads_->setState(nameOf("Action"));
  }
}

// The dance made its dancers unhittable; once her service is over, one still at the pad (waiting
// for her next wish or to pay) must be hittable again, or the player could never move her on.
void GSuperPadNode::releaseFinishedDancers() {
  if (!expected_.empty()) return;
  GGameLevelScene* level = getLevelScene();
  for (GClientNode* client : clients_) {
    const int32_t state = client->getState();
    if (state == kClientServedByStaff || state == kClientSelfServing || state == kClientLeaving) {
      continue;
    }
    if (level && level->getHeldClient() == client) continue;
    client->setCanBeHit(true);
  }
}

}  // namespace plimova
