#include "tests/support/LevelBot.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "engine/foundation/Matrix4.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/String.h"
#include "engine/foundation/Vector2d.h"
#include "engine/foundation/Vector3d.h"
#include "engine/scene/ControlNode.h"
#include "engine/scene/NodeState.h"
#include "game/level/GClientNode.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GHeroNode.h"
#include "game/level/GLocationNode.h"
#include "game/level/GSandwichMachineNode.h"
#include "game/level/GStaffNode.h"
#include "game/level/GSuperPadNode.h"
#include "game/level/GameNames.h"
#include "game/level/LocationConfig.h"
#include "game/level/ObjectConfigurations.h"
#include "game/level/ResourceConfig.h"
#include "tests/support/LevelHarness.h"

namespace plimova {
namespace testing {

namespace {

// A click holds the button two updates; a drag passes two points on its way.
constexpr uint32_t kPress = 2 * LevelHarness::kStep;
// A click that changed nothing on the screen is given again after this long.
constexpr uint32_t kRetryMs = 4000;

// Where the player aims: a client by the chest, a place a little above its foot point.
constexpr float kClientAims[][2] = {{0, -60}, {0, -45},   {0, -75}, {0, -90},
                                    {0, -30}, {-12, -60}, {12, -60}};
constexpr float kPlaceAims[][2] = {{0, -10}, {0, -30},   {0, -45},  {0, 0},
                                   {0, -60}, {-20, -20}, {20, -20}, {0, -80}};

// A client with this many hearts can wait for the pad of her colour.
constexpr float kPatientHearts = 3.0f;
// Club items: a client below this many hearts is served by them before anything else; the
// boombox is worth its walk for a client below its limit, the queue box when the queue gains
// this many hearts in all.
constexpr float kUrgentHearts = 1.5f;
constexpr float kBoomboxWorth = 3.0f;
constexpr float kQueueBoxWorth = 1.5f;
constexpr float kNoNeed = 1000.0f;
// The item kinds a club item acts with (the queue box, the boombox).
constexpr int32_t kClubItemQueue = 4;
constexpr int32_t kClubItemNeediest = 5;
// The level's money slot of items handed to clients.
constexpr int32_t kMoneySlotBoost = 5;

// A place that pays for a run of clients of its colour.
bool pays(const GLocationNode* location) {
  const LocationConfig* config = location->getLocationConfig();
  return config && config->colorMatchBonus > 0.0f;
}

int32_t chainKey(const ResourceConfig* resource) {
  if (!resource) return -1;
  return resource->chainType != -1 ? resource->chainType : resource->name;
}

}  // namespace

LevelBotStyle LevelBotStyle::wellPlayed() {
  LevelBotStyle style;
  style.name = "well-played";
  style.thinkMs = 500;
  style.neediestFirst = true;
  style.matchColours = true;
  style.keepChains = true;
  style.useClubItems = true;
  style.avoidDeadlocks = true;
  return style;
}

LevelBotStyle LevelBotStyle::careless() {
  LevelBotStyle style;
  style.name = "careless";
  style.thinkMs = 1500;
  return style;
}

LevelBot::LevelBot(LevelDriver& driver, const LevelBotStyle& style)
    : driver_(driver), style_(style) {}

bool LevelBot::play(uint32_t limitMs) {
  GGameLevelScene* level = driver_.getLevel();
  if (!level) return false;
  while (!driver_.isResultPosted() && driver_.getTime() < limitMs) {
    const uint32_t now = driver_.getTime();
    noteServices();
    if (now >= busyUntil_ && !level->getHeldClient() &&
        (clickSuperPadArrow() || choosePanelButton() || composeSandwich())) {
      // A machine's panel asked for a click and got it.
    } else if (now >= busyUntil_ && !level->getHeldClient()) {
      if (actAt_ == 0 && choose().kind != Action::kNone) actAt_ = now + style_.thinkMs;
      if (actAt_ != 0 && now >= actAt_) {
        // What is best now, which after a pause may not be what was first seen.
        const Action action = choose();
        actAt_ = 0;
        if (action.kind != Action::kNone) perform(action);
      }
    } else if (now >= busyUntil_ && driver_.isDragViaClick() && !inputs_.empty()) {
      // In click mode a place that does not take her leaves her on the pointer: the right
      // button puts her back.
      inputs_.push_back({now, ScriptInput::kRight, inputs_.back().x, inputs_.back().y});
      busyUntil_ = now + kPress + LevelHarness::kStep;
    }
    driver_.run(inputs_, now + LevelHarness::kStep);
  }
  return driver_.isResultPosted();
}

std::string LevelBot::script() const {
  static const char* const kKinds[] = {"down", "up", "move", "right"};
  std::ostringstream text;
  for (const ScriptInput& input : inputs_) {
    text << input.time << ' ' << kKinds[input.kind] << ' ' << input.x << ' ' << input.y << '\n';
  }
  return text.str();
}

LevelBot::Action LevelBot::choose() const {
  GGameLevelScene* level = driver_.getLevel();
  yvo::ControlNode* characters = level->getCharactersNode();
  Action best;
  if (!characters) return best;
  const uint32_t now = driver_.getTime();
  for (uint32_t i = 0; i < characters->getChildCount(); ++i) {
    auto* client = yvo::kind_cast<GClientNode>(characters->getChild(i));
    if (!client || !client->getLocation() || client->getPrevious()) continue;
    bool recent = false;
    for (const Clicked& done : clicked_) {
      recent = recent || (done.client == client && done.state == client->getState() &&
                          now < done.time + kRetryMs);
    }
    const int32_t arrival = static_cast<int32_t>(i);
    Action candidate;
    switch (client->getState()) {
      case kClientWaitingForPlace:
        candidate = placeAction(client, arrival);
        break;
      case kClientAtLocation:
      case kClientCheckingOut:
        // The super pad's game serves its dancers; the heroine only checks them out there.
        if (client->getLocation()->isMiniGamePlace() && client->getState() != kClientCheckingOut) {
          break;
        }
        if (!recent && !isVisitQueued(client->getName())) {
          candidate.kind = Action::kClick;
          candidate.client = client;
          if (client->getState() == kClientCheckingOut) {
            const int32_t key = yvo::NameRegistry::intern(yvo::String("CheckOut"));
            candidate.chains = key == level->getChainType();
          }
        }
        break;
      case kClientWantsItem:
        if (!recent) candidate = itemAction(client, arrival);
        break;
      default:
        break;
    }
    if (candidate.kind == Action::kNone) continue;
    candidate.hearts = client->getHearts();
    candidate.arrival = arrival;
    consider(best, candidate);
  }
  if (style_.useClubItems) preferClubItem(best);
  return best;
}

void LevelBot::preferClubItem(Action& best) const {
  const Action item = clubItemAction();
  if (item.kind == Action::kNone) return;
  // The heroine's walk to the item costs a service: worth it only with nothing else to do or
  // for a client about to leave.
  if (best.kind == Action::kNone || (item.hearts < kUrgentHearts && item.hearts < best.hearts)) {
    best = item;
  }
}

LevelBot::Action LevelBot::clubItemAction() const {
  GGameLevelScene* level = driver_.getLevel();
  const ObjectConfigurations* configs = level->getObjectConfigurations();
  Action action;
  action.hearts = kNoNeed;
  if (!configs || !level->getHero()) return action;
  for (GLocationNode* location : level->getLocations()) {
    if (location->getState() != kLocationReady || isLocationVisited(location)) continue;
    for (const LocationStockEntry& stock : location->getStock()) {
      const ResourceConfig* item = configs->findResource(stock.resource);
      if (!item || stock.amount < 1.0f) continue;
      // Who would gain: the boombox's one client at a place, the queue box's whole queue.
      float lowest = kNoNeed;
      float missing = 0.0f;
      const bool queue = item->itemType == kClubItemQueue;
      if (!queue && item->itemType != kClubItemNeediest) continue;
      for (GLocationNode* place : queue ? level->getQueuePlaces() : level->getLocations()) {
        for (GClientNode* first : place->getClients()) {
          for (GClientNode* client = first; client; client = queue ? client->getNext() : nullptr) {
            if (client->getState() == kClientLeaving) continue;
            const float room = static_cast<float>(client->getHeartCapacity()) - client->getHearts();
            if (room < 0.5f) continue;
            lowest = std::min(lowest, client->getHearts());
            missing += std::min(room, item->heartsBoost);
            if (client->getNext() == first) break;
          }
        }
      }
      const bool helps = queue ? missing >= kQueueBoxWorth : lowest < kBoomboxWorth;
      if (helps && lowest < action.hearts) {
        action.kind = Action::kClick;
        action.target = location;
        action.hearts = lowest;
      }
    }
  }
  return action;
}

bool LevelBot::isLocationVisited(GLocationNode* location) const {
  for (const StaffVisit& visit : driver_.getLevel()->getHero()->getVisits()) {
    if (visit.location == location) return true;
  }
  return false;
}

void LevelBot::consider(Action& best, const Action& candidate) const {
  if (best.kind == Action::kNone) {
    best = candidate;
    return;
  }
  if (style_.keepChains && candidate.chains != best.chains) {
    if (candidate.chains) best = candidate;
    return;
  }
  // A client about to leave comes first, the one with the fewest hearts among them; the others
  // keep their turn, or she who waits longest would be the next about to leave.
  if (style_.neediestFirst && candidate.hearts != best.hearts &&
      (candidate.hearts < kUrgentHearts || best.hearts < kUrgentHearts)) {
    if (candidate.hearts < best.hearts) best = candidate;
    return;
  }
  if (candidate.arrival < best.arrival) best = candidate;
}

LevelBot::Action LevelBot::placeAction(GClientNode* client, int32_t) const {
  GGameLevelScene* level = driver_.getLevel();
  Action action;
  if (client->getNext()) {
    // A group goes onto two pads side by side, the first member onto the first pad.
    for (const PadPair& pair : level->getPadPairs()) {
      GClientNode* second = client->getNext();
      if (second->getNext()) break;
      if (pair.padA->canAcceptClient(client) && pair.padB->canAcceptClient(second) &&
          client->wantsServiceAt(pair.padA) && second->wantsServiceAt(pair.padB)) {
        action.kind = Action::kPlace;
        action.client = client;
        action.target = pair.padA;
        return action;
      }
    }
    return action;
  }
  GLocationNode* empty = nullptr;
  bool colourBusy = false;
  for (GLocationNode* location : level->getLocations()) {
    if (location == client->getLocation() || !client->wantsServiceAt(location)) continue;
    if (location->getState() == kLocationNeedsRecharge && !empty) empty = location;
    const bool matches = pays(location) && location->getColor() == client->getColor();
    if (!location->canAcceptClient(client)) {
      colourBusy = colourBusy || matches;
      continue;
    }
    if (style_.avoidDeadlocks && wouldBlock(client, location)) continue;
    if (!action.target ||
        (style_.matchColours && matches && action.target->getColor() != client->getColor())) {
      action.kind = Action::kPlace;
      action.client = client;
      action.target = location;
    }
  }
  // The pad of her colour will be free soon: while she can wait in the queue, breaking its run
  // of colours would cost more than the wait (on a place she would hold it from others).
  const auto& queue = level->getQueuePlaces();
  const bool queued = std::find(queue.begin(), queue.end(), client->getLocation()) != queue.end();
  if (style_.matchColours && colourBusy && action.target &&
      action.target->getColor() != client->getColor() && pays(action.target) &&
      client->getHearts() >= kPatientHearts && queued) {
    return Action();
  }
  if (action.kind == Action::kNone && empty && !isRechargeQueued(empty)) {
    // The place she wants has run out: the heroine fills it up first.
    action.kind = Action::kClick;
    action.client = client;
    action.target = empty;
  }
  return action;
}

// Two clients each waiting for the place the other holds wait until one of them leaves: she
// does not go where she would hold the place that a client at her next place waits for.
bool LevelBot::wouldBlock(GClientNode* client, GLocationNode* target) const {
  for (GLocationNode* next : driver_.getLevel()->getLocations()) {
    if (next == target || next == client->getLocation() || !client->wantsServiceAt(next) ||
        pays(next) || pays(target)) {
      continue;
    }
    for (GClientNode* other : next->getClients()) {
      if (other != client && other->wantsServiceAt(target)) return true;
    }
  }
  return false;
}

GLocationNode* LevelBot::junkTarget() const {
  GGameLevelScene* level = driver_.getLevel();
  GHeroNode* hero = level->getHero();
  yvo::ControlNode* characters = level->getCharactersNode();
  for (int32_t hand : hero->getHands()) {
    if (hand == -1) continue;
    bool wanted = false;
    for (uint32_t i = 0; characters && i < characters->getChildCount() && !wanted; ++i) {
      auto* client = yvo::kind_cast<GClientNode>(characters->getChild(i));
      const ResourceConfig* resource = client ? client->getWantedResource() : nullptr;
      wanted = resource && resource->name == hand &&
               (client->getState() == kClientWantsItem || client->getState() == kClientItemPending);
    }
    if (wanted) continue;
    for (GLocationNode* location : level->getLocations()) {
      bool offers = false;
      for (const LocationStockEntry& stock : location->getStock()) {
        const ResourceConfig* kind = level->getObjectConfigurations()->findResource(stock.resource);
        offers = offers || (kind && isHeroItemKind(kind->itemType));
      }
      if (offers || location->getClientCount() != 0 || !location->acceptsItem(hand)) continue;
      for (const StaffVisit& visit : hero->getVisits()) {
        if (visit.location == location) return nullptr;  // already on her way there
      }
      return location;
    }
  }
  return nullptr;
}

bool LevelBot::isRechargeQueued(GLocationNode* location) const {
  GHeroNode* hero = driver_.getLevel()->getHero();
  if (!hero) return false;
  for (const StaffVisit& visit : hero->getVisits()) {
    if (visit.location == location && visit.action == kStaffActionRecharge) return true;
  }
  return false;
}

LevelBot::Action LevelBot::itemAction(GClientNode* client, int32_t) const {
  GGameLevelScene* level = driver_.getLevel();
  Action action;
  const ResourceConfig* wanted = client->getWantedResource();
  GHeroNode* hero = level->getHero();
  if (!wanted || !hero || isVisitQueued(client->getName())) return action;
  action.chains = chainKey(wanted) == level->getChainType();
  if (itemsOnTheWay(wanted->name) > 0) {
    action.kind = Action::kClick;
    action.client = client;
    return action;
  }
  GLocationNode* source = nullptr;
  if (isSandwich(wanted)) {
    // Made on the panel first (composeSandwich); fetched from the machine that holds it.
    source = machineHolding(wanted->name);
  } else {
    source = level->findLocationWithResource(wanted);
    if (!source) source = level->findLocationOfferingItem(wanted);
  }
  if (!source) return LevelBot::Action();
  int32_t freeHands = 0;
  for (int32_t hand : hero->getHands()) freeHands += hand == -1 ? 1 : 0;
  for (const StaffVisit& visit : hero->getVisits()) {
    if (visit.action == kStaffActionItem) --freeHands;
  }
  const bool empty = source->getState() == kLocationNeedsRecharge;
  if (!empty && freeHands <= 0) {
    // Her hands are full of what nobody asks for (taking a payment at a shelf hands her one
    // of its items): throw one away.
    if (GLocationNode* bin = junkTarget()) {
      action.kind = Action::kClick;
      action.client = client;
      action.target = bin;
      return action;
    }
    return LevelBot::Action();
  }
  if (empty && isRechargeQueued(source)) return LevelBot::Action();
  action.kind = Action::kClick;
  action.client = client;
  action.target = source;
  return action;
}

bool LevelBot::isVisitQueued(int32_t clientName) const {
  GHeroNode* hero = driver_.getLevel()->getHero();
  if (!hero) return false;
  for (const StaffVisit& visit : hero->getVisits()) {
    if (visit.target == clientName) return true;
  }
  return false;
}

int32_t LevelBot::itemsOnTheWay(int32_t resource) const {
  GGameLevelScene* level = driver_.getLevel();
  GHeroNode* hero = level->getHero();
  if (!hero) return 0;
  int32_t count = 0;
  for (int32_t hand : hero->getHands()) count += hand == resource ? 1 : 0;
  for (const StaffVisit& visit : hero->getVisits()) {
    if (visit.action == kStaffActionItem && visit.location &&
        visit.location->hasResource(resource)) {
      ++count;
    }
    if (visit.action != kStaffActionServe || visit.target == -1) continue;
    GClientNode* client = level->findClient(visit.target);
    const ResourceConfig* wanted = client ? client->getWantedResource() : nullptr;
    if (wanted && wanted->name == resource &&
        (client->getState() == kClientWantsItem || client->getState() == kClientItemPending)) {
      --count;
    }
  }
  return count;
}

bool LevelBot::perform(const Action& action) {
  if (action.kind == Action::kClick && action.client) {
    clicked_.push_back({action.client, action.client->getState(), driver_.getTime()});
  }
  int32_t x = 0;
  int32_t y = 0;
  int32_t toX = 0;
  int32_t toY = 0;
  if (action.kind == Action::kPlace) {
    if (!clientPoint(action.client, x, y) || !locationPoint(action.target, toX, toY)) return false;
    drag(x, y, toX, toY);
  } else if (action.target) {
    if (!locationPoint(action.target, x, y)) return false;
    click(x, y);
  } else {
    if (!clientPoint(action.client, x, y)) return false;
    click(x, y);
  }
  ++actions_;
  return true;
}

bool LevelBot::clientPoint(GClientNode* client, int32_t& x, int32_t& y) const {
  GGameLevelScene* level = driver_.getLevel();
  yvo::ControlNode* characters = level->getCharactersNode();
  const yvo::Vector3d& at = client->getPosition();
  for (const auto& aim : kClientAims) {
    const yvo::Vector2d point(at.x + aim[0], at.y + aim[1]);
    if (level->findChildAt(point) == characters && characters->findChildAt(point) == client) {
      x = static_cast<int32_t>(point.x);
      y = static_cast<int32_t>(point.y);
      return true;
    }
  }
  return false;
}

bool LevelBot::locationPoint(GLocationNode* location, int32_t& x, int32_t& y) const {
  GGameLevelScene* level = driver_.getLevel();
  yvo::ControlNode* locations = level->getLocationsNode();
  const yvo::Vector3d& at = location->getPosition();
  // Best a point where the place itself is on top; a client standing on it answers a click
  // for its place too.
  for (int32_t pass = 0; pass < 2; ++pass) {
    for (const auto& aim : kPlaceAims) {
      const yvo::Vector2d point(at.x + aim[0], at.y + aim[1]);
      if (locations->findChildAt(point) != location) continue;
      if (pass == 0 && level->findChildAt(point) != locations) continue;
      x = static_cast<int32_t>(point.x);
      y = static_cast<int32_t>(point.y);
      return true;
    }
  }
  return false;
}

int32_t LevelBot::getServed(const std::string& prefix, bool paid) const {
  int32_t count = 0;
  for (const Service& seen : served_) {
    count += seen.resource.rfind(prefix, 0) == 0 && (!paid || seen.paid) ? 1 : 0;
  }
  return count;
}

// Every service a client is seen giving herself, and whether her purse grew after it. Only
// clients still on the floor are looked at: one that left is never looked up again.
void LevelBot::noteServices() {
  yvo::ControlNode* characters = driver_.getLevel()->getCharactersNode();
  for (uint32_t i = 0; characters && i < characters->getChildCount(); ++i) {
    auto* client = yvo::kind_cast<GClientNode>(characters->getChild(i));
    if (!client) continue;
    for (Service& seen : served_) {
      if (seen.client == client && !seen.paid && client->getState() != kClientSelfServing) {
        seen.paid = client->getPurse() > seen.purse;
      }
    }
    const ResourceConfig* order = client->getOrderResource();
    if (client->getState() != kClientSelfServing || !order) continue;
    const std::string name = yvo::NameRegistry::getName(order->name).c_str();
    bool known = false;
    for (const Service& seen : served_)
      known = known || (seen.client == client && seen.resource == name);
    if (!known) served_.push_back({client, name, client->getPurse(), false});
  }
  noteHandedItems();
}

void LevelBot::noteHandedItems() {
  GGameLevelScene* level = driver_.getLevel();
  yvo::ControlNode* characters = level->getCharactersNode();
  const float boost = level->getRealMoney(kMoneySlotBoost);
  for (size_t i = 0; i < waiting_.size();) {
    const Waiting seen = waiting_[i];
    GClientNode* client = nullptr;
    for (uint32_t k = 0; characters && k < characters->getChildCount() && !client; ++k) {
      if (characters->getChild(k) == seen.client)
        client = yvo::kind_cast<GClientNode>(characters->getChild(k));
    }
    bool asks = false;
    for (uint32_t r = 0; client && r < client->getItemRequests().size(); ++r) {
      asks = asks || client->getItemRequests()[r].resource == seen.resource;
    }
    if (client && asks) {
      ++i;
      continue;
    }
    const ResourceConfig* item = level->getObjectConfigurations()->findResource(seen.resource);
    if (client && item && client->getState() != kClientLeaving) {
      // Its money goes to the level, not the purse: no later purse makes it paid.
      served_.push_back({client, yvo::NameRegistry::getName(seen.resource).c_str(),
                         std::numeric_limits<float>::max(), item->moneyBoost <= 0.0f});
      if (item->moneyBoost > 0.0f) unpaid_.emplace_back(served_.size() - 1, item->moneyBoost);
    }
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (uint32_t k = 0; characters && k < characters->getChildCount(); ++k) {
    auto* client = yvo::kind_cast<GClientNode>(characters->getChild(k));
    if (!client ||
        (client->getState() != kClientWantsItem && client->getState() != kClientItemPending))
      continue;
    const ResourceConfig* wanted = client->getWantedResource();
    if (!wanted) continue;
    bool known = false;
    for (const Waiting& seen : waiting_)
      known = known || (seen.client == client && seen.resource == wanted->name);
    if (!known) waiting_.push_back({client, wanted->name});
  }
  // The level books an item's money once its effect has played: the oldest hand-over first.
  while (!unpaid_.empty() && boost - matchedBoost_ >= unpaid_.front().second) {
    matchedBoost_ += unpaid_.front().second;
    served_[unpaid_.front().first].paid = true;
    unpaid_.erase(unpaid_.begin());
  }
}

bool LevelBot::clickNodeCentre(const yvo::BaseNode* node) {
  if (!node) return false;
  const yvo::Vector3d& bounds = node->getBounds();
  yvo::Vector3d centre(bounds.x / 2.0f, bounds.y / 2.0f, 0.0f);
  node->getAbsoluteTransform().transformPoint(centre);
  click(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y));
  ++actions_;
  return true;
}

// A client choosing her flavour: the well-played bot takes the glowing button, the careless one
// the first.
bool LevelBot::choosePanelButton() {
  yvo::ControlNode* characters = driver_.getLevel()->getCharactersNode();
  static const int32_t panelName = yvo::NameRegistry::intern(yvo::String("ActionPanel"));
  static const int32_t glowName = yvo::NameRegistry::intern(yvo::String("Glow"));
  for (uint32_t i = 0; characters && i < characters->getChildCount(); ++i) {
    auto* client = yvo::kind_cast<GClientNode>(characters->getChild(i));
    if (!client || client->getState() != kClientChoosing) continue;
    yvo::BaseNode* panel = client->findChildByName(panelName, 1);
    if (!panel || !panel->isVisible()) continue;
    if (driver_.getTime() < panelSeenAt(client) + style_.thinkMs) return false;
    yvo::BaseNode* glow = panel->findChildByName(glowName, 1);
    yvo::BaseNode* pick = nullptr;
    for (uint32_t k = 0; k < panel->getChildCount(); ++k) {
      yvo::BaseNode* button = panel->getChild(k);
      if (!yvo::kind_cast<yvo::ControlNode>(button) || !button->isVisible()) continue;
      if (!pick) pick = button;
      if (style_.matchColours && glow && glow->getPosition().x == button->getPosition().x &&
          glow->getPosition().y == button->getPosition().y) {
        pick = button;
      }
    }
    forgetPanel(client);
    return clickNodeCentre(pick);
  }
  return false;
}

// The super pad's game: the lit arrow (the one the pad expects), clicked before its timer runs
// out.
bool LevelBot::clickSuperPadArrow() {
  for (GLocationNode* location : driver_.getLevel()->getLocations()) {
    auto* pad = yvo::kind_cast<GSuperPadNode>(location);
    if (!pad || !pad->getButtonsPanel() || !pad->getButtonsPanel()->isVisible()) continue;
    if (pad->getExpected().empty() || pad->isClickPending()) continue;
    const int32_t lit = pad->getExpected()[0];
    if (lit < 0 || lit >= static_cast<int32_t>(pad->getButtons().size())) continue;
    yvo::ControlNode* button = pad->getButtons()[static_cast<uint32_t>(lit)];
    const void* key = &pad->getExpected()[0];
    if (driver_.getTime() < panelSeenAt(key) + style_.thinkMs) return false;
    forgetPanel(key);
    return clickNodeCentre(button);
  }
  return false;
}

namespace {

// The product a machine makes from the choices l and r: its base resource's name and the two.
int32_t sandwichProduct(const GLocationNode* machine, int32_t left, int32_t right) {
  const LocationConfig* config = machine->getLocationConfig();
  if (!config || config->providedResources.empty()) return -1;
  yvo::String name(yvo::NameRegistry::getName(config->providedResources[0].resource));
  name.append(left);
  name.append(right);
  return yvo::NameRegistry::intern(name);
}

}  // namespace

bool LevelBot::isSandwich(const ResourceConfig* resource) const {
  if (!resource) return false;
  for (GLocationNode* location : driver_.getLevel()->getLocations()) {
    if (!yvo::kind_cast<GSandwichMachineNode>(location)) continue;
    for (int32_t left = 1; left <= 3; ++left) {
      for (int32_t right = 1; right <= 3; ++right) {
        if (sandwichProduct(location, left, right) == resource->name) return true;
      }
    }
  }
  return false;
}

GLocationNode* LevelBot::machineHolding(int32_t product) const {
  for (GLocationNode* location : driver_.getLevel()->getLocations()) {
    if (!yvo::kind_cast<GSandwichMachineNode>(location) || location->getState() != kLocationReady) {
      continue;
    }
    for (const LocationStockEntry& stock : location->getStock()) {
      if (stock.resource == product && stock.amount >= 1.0f) return location;
    }
  }
  return nullptr;
}

bool LevelBot::composeSandwich() {
  GGameLevelScene* level = driver_.getLevel();
  yvo::ControlNode* characters = level->getCharactersNode();
  GHeroNode* hero = level->getHero();
  if (!characters || !hero) return false;
  // The sandwiches asked for, the neediest client's first for a careful player.
  GClientNode* asking = nullptr;
  int32_t product = -1;
  for (uint32_t i = 0; i < characters->getChildCount(); ++i) {
    auto* client = yvo::kind_cast<GClientNode>(characters->getChild(i));
    if (!client || client->getState() != kClientWantsItem) continue;
    const ResourceConfig* wanted = client->getWantedResource();
    if (!isSandwich(wanted)) continue;
    // Made, being made or in the heroine's hands already: one per client who asks.
    int32_t asked = 0;
    for (uint32_t k = 0; k < characters->getChildCount(); ++k) {
      auto* other = yvo::kind_cast<GClientNode>(characters->getChild(k));
      const ResourceConfig* theirs = other ? other->getWantedResource() : nullptr;
      asked +=
          theirs && theirs->name == wanted->name &&
                  (other->getState() == kClientWantsItem || other->getState() == kClientItemPending)
              ? 1
              : 0;
    }
    int32_t made = 0;
    for (int32_t hand : hero->getHands()) made += hand == wanted->name ? 1 : 0;
    for (GLocationNode* location : level->getLocations()) {
      if (!yvo::kind_cast<GSandwichMachineNode>(location) ||
          location->getState() == kLocationNeedsRecharge) {
        continue;
      }
      for (const LocationStockEntry& stock : location->getStock()) {
        made += stock.resource == wanted->name ? 1 : 0;
      }
    }
    if (made >= asked) continue;
    if (!asking || (style_.neediestFirst && client->getHearts() < asking->getHearts())) {
      asking = client;
      product = wanted->name;
    }
  }
  if (!asking) return false;
  for (GLocationNode* location : level->getLocations()) {
    auto* machine = yvo::kind_cast<GSandwichMachineNode>(location);
    if (!machine || machine->getState() != kLocationNeedsRecharge || !machine->getButtonsPanel() ||
        !machine->getButtonsPanel()->isVisible()) {
      continue;
    }
    int32_t left = -1;
    int32_t right = -1;
    for (int32_t l = 1; l <= 3; ++l) {
      for (int32_t r = 1; r <= 3; ++r) {
        if (sandwichProduct(machine, l, r) == product) {
          left = l;
          right = r;
        }
      }
    }
    if (left == -1) continue;
    if (driver_.getTime() < panelSeenAt(machine) + style_.thinkMs) return false;
    forgetPanel(machine);
    std::string button = "SandwichMake";
    if (machine->getLeftChoice() != left) {
      button = "Sandwich" + std::to_string(left) + "L";
    } else if (machine->getRightChoice() != right) {
      button = "Sandwich" + std::to_string(right) + "R";
    }
    const int32_t name = yvo::NameRegistry::intern(yvo::String(button.c_str()));
    return clickNodeCentre(machine->getButtonsPanel()->findChildByName(name, 1));
  }
  return false;
}

// A panel newly seen waits the style's pause before its click.
uint32_t LevelBot::panelSeenAt(const void* owner) {
  for (const auto& seen : panelsSeen_) {
    if (seen.first == owner) return seen.second;
  }
  panelsSeen_.emplace_back(owner, driver_.getTime());
  return driver_.getTime();
}

void LevelBot::forgetPanel(const void* owner) {
  for (size_t i = 0; i < panelsSeen_.size(); ++i) {
    if (panelsSeen_[i].first == owner) {
      panelsSeen_.erase(panelsSeen_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void LevelBot::click(int32_t x, int32_t y) {
  const uint32_t now = driver_.getTime();
  inputs_.push_back({now, ScriptInput::kMove, x, y});
  inputs_.push_back({now, ScriptInput::kDown, x, y});
  inputs_.push_back({now + kPress, ScriptInput::kUp, x, y});
  busyUntil_ = now + kPress + LevelHarness::kStep;
}

void LevelBot::drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  const uint32_t now = driver_.getTime();
  const int32_t midX = (fromX + toX) / 2;
  const int32_t midY = (fromY + toY) / 2;
  inputs_.push_back({now, ScriptInput::kMove, fromX, fromY});
  inputs_.push_back({now, ScriptInput::kDown, fromX, fromY});
  if (driver_.isDragViaClick()) {
    // Click mode: a click picks her up, she follows the pointer, a click puts her down.
    inputs_.push_back({now + kPress, ScriptInput::kUp, fromX, fromY});
    inputs_.push_back({now + 2 * kPress, ScriptInput::kMove, midX, midY});
    inputs_.push_back({now + 3 * kPress, ScriptInput::kMove, toX, toY});
    inputs_.push_back({now + 4 * kPress, ScriptInput::kDown, toX, toY});
    inputs_.push_back({now + 5 * kPress, ScriptInput::kUp, toX, toY});
    busyUntil_ = now + 5 * kPress + LevelHarness::kStep;
    return;
  }
  inputs_.push_back({now + kPress, ScriptInput::kMove, midX, midY});
  inputs_.push_back({now + 2 * kPress, ScriptInput::kMove, toX, toY});
  inputs_.push_back({now + 3 * kPress, ScriptInput::kUp, toX, toY});
  busyUntil_ = now + 3 * kPress + LevelHarness::kStep;
}

}  // namespace testing
}  // namespace plimova
