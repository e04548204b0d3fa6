/*
 * Runs the button game of the super dance pad. startGame draws the expected buttons from the
 * starting client's click count. showExpectedButton lights the head of that list and restarts the
 * timer. Each answer goes through registerClick, which counts and marks it, and then advance,
 * which pops the head. A click is split in two: OnNodeClicked registers the press and sets
 * clickPending_, and OnClickFinishedNotify (or OnUpdate on timeout) moves on. A dance ends either
 * with every client served or, when the last button comes with no correct click so far, through
 * finishFailed.
 */
#include <cmath>

#include "engine/foundation/CPropertyBag.h"
#include "engine/foundation/CRandom.h"
#include "engine/foundation/MathUtils.h"
#include "engine/foundation/NameRegistry.h"
#include "engine/foundation/NumberText.h"
#include "engine/scene/CEventNode.h"
#include "game/level/ClientConfig.h"
#include "game/level/ClientNodeSupport.h"
#include "game/level/ClientsQueueEntry.h"
#include "game/level/GClientNode.h"
#include "game/level/GEvent.h"
#include "game/level/GGameLevelScene.h"
#include "game/level/GSuperPadNode.h"
#include "game/level/LevelConfig.h"
#include "game/level/ResourceConfig.h"
#include "game/widgets/GShellServices.h"

// The button game of the super dance pad: the expected buttons, the clicks, the timer and the
// two ends of a dance.

namespace plimova {

using clientsupport::nameOf;

namespace {

// Achievement index passed to updateAchievement and to the unlock event when a dance ends with
// exactly three correct clicks.
constexpr int32_t kSuperPadAward = 12;
// The direction letter of each lettered button index.
const char* const kPadLetters[GSuperPadNode::kLetteredButtons] = {"U", "R", "D", "L"};

// The clicks the client's dance asks for: its queue member's count; a client restored without
// one takes its kind's.
int32_t superPadClicksOf(const GClientNode* client) {
  // A queue record's count wins over the kind's. With neither, the count is zero, startGame draws
  // no buttons and showExpectedButton returns early, so no timer runs.
  if (const ClientsQueueMember* record = client->getQueueRecord()) return record->superPadClicks;
  const ClientConfig* config = client->getClientConfig();
  return config ? config->superPadClicks : 0;
}

// Clients kept alive through the reactions and services that may make them leave.
yvo::Array<yvo::RefPointer<GClientNode>> holdClients(const yvo::Array<GClientNode*>& clients) {
  yvo::Array<yvo::RefPointer<GClientNode>> held;
  // Each entry takes its own reference, so a client dropped from clients_ while being served or
  // reacting stays valid until the returned array is destroyed.
  for (GClientNode* client : clients) held.append(yvo::RefPointer<GClientNode>::retain(client));
  return held;
}

}  // namespace

int32_t GSuperPadNode::clickWait() const {
  const GGameLevelScene* level = getLevelScene();
  const LevelConfig* config = level ? level->getLevelConfig() : nullptr;
  // Without a level or its config the header's constant applies.
  return config ? config->superDanceClickWaitTime : kDefaultClickWait;
}

void GSuperPadNode::startGame(GClientNode* client) {
  // The counters are reset before the level check, so without a level the pad still appears but
  // with an empty expected list, and OnUpdate never starts the timer.
  correctClicks_ = 0;
  clicksMade_ = 0;
  clickPending_ = false;
  if (answers_) answers_->setState(nameOf("Q"));
  setState(nameOf("MiniAppear"));
  expected_.clear();
  GGameLevelScene* level = getLevelScene();
  if (!level) return;
  int32_t count = static_cast<int32_t>(buttons_.size());
  const int32_t clicks = superPadClicksOf(client);
  // Example: 4 buttons and 3 clicks give 3 draws; 2 buttons and 5 clicks give 2. Since the count
  // never exceeds the button count and the bag holds two of each, the bag is never empty when
  // drawn from.
  if (clicks < count) count = clicks;
  // Each button can be asked for at most twice: draw without putting back from two of each.
  yvo::Array<int32_t> bag;
  for (int32_t i = 0; i < static_cast<int32_t>(buttons_.size()); ++i) {
    bag.append(i);
    bag.append(i);
  }
  for (int32_t k = 0; k < count; ++k) {
    const uint32_t r = level->getRandom()->nextTwister() % bag.size();
    expected_.append(bag[r]);
    // Swap-remove: the drawn slot takes the last element and the bag shrinks by one. Example: bag
    // {0,0,1,1} with r = 1 appends 0 to expected_ and leaves {0,1,1}.
    bag[r] = bag[bag.size() - 1];
    bag.erase(bag.size() - 1);
  }
  showExpectedButton();
}

void GSuperPadNode::showExpectedButton() {
  if (buttons_.empty() || expected_.empty()) return;
  // Keeps the pad alive while button states run.
  yvo::EventTargetGuard self(this);
  if (panel_) panel_->setVisible(true);
  // A button's state may reload the template and so the button list: walk a copy.
  const yvo::Array<yvo::ControlNode*> buttons = buttons_;
  const int32_t lit = expected_[0];
  for (uint32_t i = 0; i < buttons.size(); ++i) {
    // Only the head of expected_ is lit; every other button is reset to normal, and all stay
    // enabled.
    buttons[i]->setState(nameOf(static_cast<int32_t>(i) == lit ? "MakeActive" : "MakeNormal"));
    buttons[i]->setEnabled(true);
  }
  // Each new button gets the full wait again.
  timeLeft_ = clickWait();
  // Clients cannot be hit while a button is being played; finishFailed makes them hittable again.
  for (GClientNode* client : clients_) client->setCanBeHit(false);
}

void GSuperPadNode::registerClick(bool correct) {
  yvo::BaseNode* indicator = nullptr;
  if (answers_ && clicksMade_ >= 0 &&
      static_cast<uint32_t>(clicksMade_) < answers_->getChildCount()) {
    // The nth click marks the nth indicator child; clicks beyond the indicators are counted but
    // not shown.
    indicator = answers_->getChild(static_cast<uint32_t>(clicksMade_));
  }
  GGameLevelScene* level = getLevelScene();
  if (correct) {
    ++correctClicks_;
    clientsupport::playCue(level, nameOf("SuperPadButtonClicked"), false);
    // Only indexes below kLetteredButtons get a letter; a correct click on any other button plays
    // the cue without marking its indicator.
    const int32_t index = expected_.empty() ? -1 : expected_[0];
    if (indicator && index >= 0 && index < kLetteredButtons) {
      indicator->startState(nameOf(kPadLetters[index]));
      indicator->startState(nameOf("Appear"));
    }
  } else {
    clientsupport::playCue(level, nameOf("SuperPadFail"), false);
    if (indicator) indicator->startState(nameOf("W"));
  }
  ++clicksMade_;
}

void GSuperPadNode::advance(bool) {
  if (expected_.empty()) return;
  yvo::EventTargetGuard self(this);
  // correctClicks_ already includes this answer, because registerClick runs before advance.
  // Example: three buttons all missed; the first two pop and show the next button, and the third
  // fails the game.
  if (expected_.size() == 1 && correctClicks_ == 0) {
    finishFailed();
    return;
  }
  expected_.erase(0);
  if (!expected_.empty()) {
    showExpectedButton();
    return;
  }
  // Every client on the pad is served, held so that one leaving does not end the loop early.
  for (const yvo::RefPointer<GClientNode>& client : holdClients(clients_)) {
    serveClient(client.get());
  }
  showResult();
  // The award needs exactly three correct clicks and a true return from updateAchievement.
  if (correctClicks_ == 3 && GShellServices::get().updateAchievement(kSuperPadAward, 1)) {
    auto unlocked = clientsupport::makeEvent<GEventAwardUnlocked>(kSuperPadAward);
    sendToParent(yvo::kDispatchSelfThenParent, unlocked.get());
  }
}

void GSuperPadNode::finishFailed() {
  // An empty expected list means no game is running, so a second call does nothing.
  if (expected_.empty()) return;
  yvo::EventTargetGuard self(this);
  expected_.clear();
  // Clearing the pending flag makes a later finish notify end nothing.
  clickPending_ = false;
  for (const yvo::RefPointer<GClientNode>& client : holdClients(clients_)) {
    client->playReaction(false, true);
    client->addHearts(-1.0f);
    client->applyFirstAid();
    // Undoes the unhittable state set by showExpectedButton.
    client->setCanBeHit(true);
  }
  showResult();
}

void GSuperPadNode::serveClient(GClientNode* client) {
  // The hearts boost is given only when the client wants a resource.
  if (ResourceConfig* wanted = client->getWantedResource()) client->addHearts(wanted->heartsBoost);
  client->playReaction(true, true);
  client->startService(false, 1.0f);
  client->setCanBeHit(false);
}

void GSuperPadNode::showResult() {
  // Example: two correct clicks set state "2", then "MiniDisappear".
  setState(yvo::NameRegistry::intern(yvo::toString(correctClicks_)));
  setState(nameOf("MiniDisappear"));
}

// The timer.

void GSuperPadNode::updateTimerBar() {
  const int32_t wait = clickWait();
  if (!timerBar_ || wait <= 0) return;
  // Example: a wait of 5000 and 1250 ms left give spent = 0.75 and 270 degrees. A negative time
  // left pushes spent past 1, which is clamped to 360.
  const float spent = 1.0f - static_cast<float>(timeLeft_) / static_cast<float>(wait);
  int32_t degrees = yvo::saturateToInt(std::round(spent * 360.0f));
  if (degrees < 0) degrees = 0;
  if (degrees > 360) degrees = 360;
  yvo::CPropertyBag bag;
  bag.addInt("Angle1", 0);
  bag.addInt("Angle2", degrees);
  timerBar_->setProperties(bag);
}

bool GSuperPadNode::OnUpdate(uint32_t elapsed) {
  GGameLevelScene* level = getLevelScene();
  // A stopped day clock freezes the release list, the location tick and the timer. Returning true
  // keeps the node on the scheduler.
  if (level && level->isDayClockStopped()) return true;
  yvo::EventTargetGuard self(this);
  if (!releaseList_.empty()) {
    const yvo::Array<yvo::RefPointer<GClientNode>> released = holdClients(releaseList_);
    // The list is copied and then cleared, so clients added while these are served wait for the
    // next update.
    releaseList_.clear();
    for (const yvo::RefPointer<GClientNode>& client : released) {
      // One served before it may have sent it away.
      if (client->getLocation() == this) serveClient(client.get());
    }
  }
  GLocationNode::OnUpdate(elapsed);
  // Runs after the base tick.
  releaseFinishedDancers();
  // Without a running game there is no timer to count down.
  if (expected_.empty()) return true;
  timeLeft_ -= static_cast<int32_t>(elapsed);
  updateTimerBar();
  // Exactly zero still counts as in time; only a negative time times out.
  if (timeLeft_ >= 0) return true;
  if (clickPending_) {
    // The button was answered; only the end of its press is missing.
    clickPending_ = false;
    // Uses the verdict stored by the press.
    advance(pendingCorrect_);
  } else {
    // An unanswered button counts as a wrong click before moving on.
    registerClick(false);
    advance(false);
  }
  return true;
}

// Clicks on the panel.

int32_t GSuperPadNode::judgeClick(const yvo::BaseNode* node) const {
  // Returns -1 for nodes that are not direct children of the panel, and for any click while no
  // game runs.
  if (!panel_ || !node || node->getParent() != panel_ || expected_.empty()) return -1;
  const int32_t index = expected_[0];
  const bool correct = index >= 0 && static_cast<uint32_t>(index) < buttons_.size() &&
                       buttons_[static_cast<uint32_t>(index)] == node;
  return correct ? 1 : 0;
}

bool GSuperPadNode::OnNodeClicked(yvo::CEventNodeClicked* event) {
  yvo::EventTargetGuard self(this);
  GGameLevelScene* level = getLevelScene();
  // The level scene gets the first chance at the event.
  if (level && level->onEvent(event)) return true;
  const int32_t verdict = judgeClick(event->node);
  // Not a panel button: the event is left unhandled so it can go on.
  if (verdict < 0) return false;
  // A second button pressed before the first press ended answers nothing.
  if (clickPending_) return true;
  clickPending_ = true;
  // The verdict is kept so that the finish notify, or the timer, can advance with it.
  pendingCorrect_ = verdict == 1;
  registerClick(pendingCorrect_);
  return true;
}

bool GSuperPadNode::OnClickFinishedNotify(yvo::CEventNodeClickFinishedNotify* event) {
  yvo::EventTargetGuard self(this);
  GGameLevelScene* level = getLevelScene();
  if (level && level->onEvent(event)) return true;
  // Finishes on nodes outside the panel are left to others.
  if (judgeClick(event->node) < 0) return false;
  // Without a registered press (or with one the timer already settled) there is nothing to end.
  if (!clickPending_) return true;
  clickPending_ = false;
  advance(pendingCorrect_);
  return true;
}

}  // namespace plimova
