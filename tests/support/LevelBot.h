#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/LevelDriver.h"

namespace yvo {
class BaseNode;
}

namespace plimova {

class GClientNode;
class GLocationNode;
class ResourceConfig;

namespace testing {

// How the bot plays. It only sees what the screen shows (clients, their hearts and wishes,
// the places, the heroine's hands and her queue of visits) and only acts with the mouse.
struct LevelBotStyle {
  std::string name;
  // Pause before each action, in ms.
  uint32_t thinkMs = 0;
  // Serves a client about to leave (below one and a half hearts) first, the one with the fewest
  // hearts among them; otherwise the one that came first.
  bool neediestFirst = false;
  // Puts a dancer on the pad of her colour when one is free.
  bool matchColours = false;
  // Hands an item of the running chain's kind before anything else.
  bool keepChains = false;
  // Switches on the club's boombox or queue box when a client there is running out of
  // patience.
  bool useClubItems = false;
  // Does not put a client where she would hold the place another client waits for while that
  // one holds the place she wants next.
  bool avoidDeadlocks = false;

  // Serves a client about to leave first, uses colours and chains, keeps two clients from
  // holding each other's place, and waits 0.5 s before each action.
  static LevelBotStyle wellPlayed();
  // Serves in arrival order and waits 1.5 s before each action.
  static LevelBotStyle careless();
};

// Plays a level of the built content to its result with the mouse: every action is a click or
// a carry (press, move, release in drag mode; click, move, click in click mode, as the
// player's "DragViaClick" says) at the point where the node is drawn, given by the driver (the
// whole game's through its window). The driver's seeds make a run repeatable.
class LevelBot {
 public:
  LevelBot(LevelDriver& driver, const LevelBotStyle& style);

  // Plays from the driver's current time until the result is posted or the limit of day
  // time has passed; true when the result came.
  bool play(uint32_t limitMs);

  // The inputs given so far, as a script (see parseScript).
  std::string script() const;
  int32_t getActions() const { return actions_; }
  // Where the player aims at a client (by the chest, where she is on top) or at a place
  // (where the place answers the click); false when no aim hits it.
  bool clientPoint(GClientNode* client, int32_t& x, int32_t& y) const;
  bool locationPoint(GLocationNode* location, int32_t& x, int32_t& y) const;
  // Orders of a resource (or of its variants, by name prefix) that clients were seen served
  // (and, with paid, that put money in their purse).
  int32_t getServed(const std::string& prefix, bool paid = false) const;

 private:
  struct Action {
    enum Kind { kNone, kPlace, kClick } kind = kNone;
    GClientNode* client = nullptr;
    GLocationNode* target = nullptr;
    float hearts = 0.0f;
    int32_t arrival = 0;
    bool chains = false;
  };

  Action choose() const;
  void consider(Action& best, const Action& candidate) const;
  Action placeAction(GClientNode* client, int32_t arrival) const;
  Action itemAction(GClientNode* client, int32_t arrival) const;
  Action clubItemAction() const;
  void preferClubItem(Action& best) const;
  bool isVisitQueued(int32_t clientName) const;
  bool isRechargeQueued(GLocationNode* location) const;
  bool isLocationVisited(GLocationNode* location) const;
  GLocationNode* junkTarget() const;
  bool wouldBlock(GClientNode* client, GLocationNode* target) const;
  int32_t itemsOnTheWay(int32_t resource) const;
  bool perform(const Action& action);
  // The machines: a flavour picked on a client's panel, the lit arrow of the super pad.
  bool choosePanelButton();
  bool clickSuperPadArrow();
  // The sandwich machines: a sandwich a client asks for, put together on a free machine's
  // panel (bread, filling, make), and the machine that holds it for the heroine.
  bool composeSandwich();
  bool isSandwich(const ResourceConfig* resource) const;
  GLocationNode* machineHolding(int32_t product) const;
  bool clickNodeCentre(const yvo::BaseNode* node);
  void noteServices();
  void noteHandedItems();
  uint32_t panelSeenAt(const void* owner);
  void forgetPanel(const void* owner);
  void click(int32_t x, int32_t y);
  void drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);

  LevelDriver& driver_;
  LevelBotStyle style_;
  std::vector<ScriptInput> inputs_;
  // Nothing new before this time: the last gesture is still being given.
  uint32_t busyUntil_ = 0;
  // A seen action is done at this time (after the pause); 0 while none is seen.
  uint32_t actAt_ = 0;
  int32_t actions_ = 0;
  // Clients clicked for, in which state and when: a click that changed nothing is given
  // again after a while.
  struct Clicked {
    GClientNode* client;
    int32_t state;
    uint32_t time;
  };
  std::vector<Clicked> clicked_;
  struct Service {
    const GClientNode* client;
    std::string resource;
    float purse;
    bool paid;
  };
  std::vector<Service> served_;
  // Items clients wait for from the heroine: handed over when the request is gone.
  struct Waiting {
    const GClientNode* client;
    int32_t resource;
  };
  std::vector<Waiting> waiting_;
  // Handed items whose money (booked to the level after its effect) is still to come, in
  // order: (index in served_, amount); the boost money already matched to earlier ones.
  std::vector<std::pair<size_t, float>> unpaid_;
  float matchedBoost_ = 0.0f;
  // When each panel waiting for a click was first seen.
  std::vector<std::pair<const void*, uint32_t>> panelsSeen_;
};

}  // namespace testing
}  // namespace plimova
